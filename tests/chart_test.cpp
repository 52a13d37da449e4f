// Charts of fitness over generations, on Qt's offscreen platform.
#include <QChart>
#include <QValueAxis>

#include <gtest/gtest.h>

#include <cmath>

#include "charts/fitness_chart.h"
#include "charts/summary_chart.h"

namespace {

// Draws charts into images and judges them by their axes, their series and the colours of their
// pixels. PixelsOf counts exact matches of red, green and blue and ignores alpha, so a pixel
// blended with its background does not count as the line's. The fitness tests feed the chart with
// TwoLines or short literal lines, while the summary tests build a plan with one summary per
// configuration and look only at the rendered image.
size_t PixelsOf(const QImage& Image, QRgb Colour)
{
    size_t Count = 0;
    for (int y = 0; y < Image.height(); ++y)
        for (int x = 0; x < Image.width(); ++x)
            Count += (Image.pixel(x, y) & 0xffffff) == (Colour & 0xffffff);
    return Count;
}

// The best line follows 10 + sqrt(k) and the average 2 + 0.1 k. Over 40 generations they end near
// 16.2 and at 5.9, so neither line hides the other.
std::vector<TFitnessLine> TwoLines(size_t Generations)
{
    TFitnessLine Best{"best", Qt::red, {}, {}, Qt::SolidLine};
    TFitnessLine Average{"average", Qt::blue, {}, {}, Qt::DashLine};
    for (size_t k = 0; k < Generations; ++k) {
        Best.Values.push_back(10 + std::sqrt(k));
        Average.Values.push_back(2 + k * 0.1);
    }
    return {Best, Average};
}

TEST(FitnessChartTest, ShowsOneSeriesPerLineOverAxesThatHoldEveryValue)
{
    const auto Chart = MakeFitnessChart("fitness", TwoLines(40));
    ASSERT_EQ(Chart->series().size(), 2);
    const auto* X = qobject_cast<QValueAxis*>(Chart->axes(Qt::Horizontal).value(0));
    const auto* Y = qobject_cast<QValueAxis*>(Chart->axes(Qt::Vertical).value(0));
    ASSERT_TRUE(X && Y);
    // Generations count from 1 on the axis, so 40 values need the range from 1 to 40. The bounds
    // are inequalities because the axis may be wider than the data.
    EXPECT_LE(X->min(), 1);
    EXPECT_GE(X->max(), 40);
    EXPECT_LE(Y->min(), 0);
    EXPECT_GE(Y->max(), 10 + std::sqrt(39));
    EXPECT_EQ(X->titleText(), "generation");
    const QImage Image = RenderChart(*Chart, QSize(600, 400));
    EXPECT_GT(PixelsOf(Image, QColor(Qt::red).rgb()), 100u);
    // The average is dashed and leaves gaps, so fewer blue pixels are asked for than red ones.
    EXPECT_GT(PixelsOf(Image, QColor(Qt::blue).rgb()), 50u);
}

TEST(FitnessChartTest, TheFitnessAxisStartsAtZeroFarBelowTheValues)
{
    // An axis fitted to these values would start near 100; the minimum must be exactly 0 instead.
    const auto Chart = MakeFitnessChart("fitness", std::vector<TFitnessLine>{{"best", Qt::red, {100, 104, 110}, {}, Qt::SolidLine}});
    const auto* Y = qobject_cast<QValueAxis*>(Chart->axes(Qt::Vertical).value(0));
    ASSERT_NE(Y, nullptr);
    EXPECT_EQ(Y->min(), 0);
    EXPECT_GE(Y->max(), 110);
}

TEST(FitnessChartTest, ShowingNewLinesReplacesTheOldOnesInPlace)
{
    const auto Chart = MakeFitnessChart("fitness", TwoLines(3));
    std::vector<TFitnessLine> Banded = TwoLines(5);
    // One spread value per generation gives the first line its band; the second line keeps an
    // empty Spread and gets none. The band comes before its line in the series.
    Banded[0].Spread.assign(5, 1.0);
    Banded[1].InLegend = false;
    ShowFitnessLines(*Chart, "again", Banded);
    // A band and two lines, on one pair of axes; only the first line has an entry in the legend.
    EXPECT_EQ(Chart->series().size(), 3);
    EXPECT_EQ(Chart->axes().size(), 2);
    EXPECT_EQ(Chart->title(), "again");
    // Only named series get a legend entry.
    EXPECT_EQ(Chart->series()[0]->name(), "");
    EXPECT_EQ(Chart->series()[1]->name(), "best");
    EXPECT_EQ(Chart->series()[2]->name(), "");
    // Empty lines and no lines draw an empty chart rather than failing.
    ShowFitnessLines(*Chart, "none", {});
    ShowFitnessLines(*Chart, "empty", std::vector<TFitnessLine>{{"best", Qt::red, {}, {}, Qt::SolidLine}});
    EXPECT_FALSE(RenderChart(*Chart, QSize(300, 200)).isNull());
}

TEST(SummaryChartTest, OneColourPerConfigurationWithItsBands)
{
    const minebots::detail::BatchPlan Plan({ParseGridAxis("dMutationRate=0.05,0.2")}, {1, 2});
    std::vector<TConfigurationSummary> Summary(2);
    for (size_t c = 0; c < 2; ++c) {
        Summary[c].Runs = 2;
        for (int k = 0; k < 20; ++k) {
            // The first numbers run from 10 to 29 for one configuration and from 15 to 34 for the
            // other, which keeps the two best lines apart.
            Summary[c].Best.push_back({10.0 + k + 5.0 * c, 2, 8, 30});
            Summary[c].Average.push_back({3.0 + k * 0.5, 1, 1, 15});
        }
    }
    const QImage Image = RenderSummaryChart(Plan, Summary);
    EXPECT_EQ(Image.size(), QSize(1200, 800));
    // The two first colours of the palette.
    EXPECT_GT(PixelsOf(Image, qRgb(0x1f, 0x77, 0xb4)), 500u);
    EXPECT_GT(PixelsOf(Image, qRgb(0xd6, 0x27, 0x28)), 500u);
    // Bands are light tints of those colours, so far more pixels are neither white nor a line colour.
    size_t Tinted = 0;
    // Every fourth pixel in both directions gives 300 x 200 = 60000 samples of the 1200 x 800
    // image.
    for (int y = 0; y < Image.height(); y += 4)
        for (int x = 0; x < Image.width(); x += 4) {
            const QColor Pixel = Image.pixelColor(x, y);
            // White and grey have no saturation and the two line colours have more than 120, so
            // both fall outside; the bound on value leaves out dark pixels.
            Tinted += Pixel.saturation() > 20 && Pixel.saturation() < 120 && Pixel.value() > 200;
        }
    EXPECT_GT(Tinted, 1000u);
}

}

namespace {

TEST(SummaryChartTest, NineConfigurationsGetAPanelEachInTheirColour)
{
    const minebots::detail::BatchPlan Plan(
        {ParseGridAxis("dMutationRate=0.02,0.1,0.3"), ParseGridAxis("dCrossoverRate=0.5,0.7,0.9")}, {1, 2});
    std::vector<TConfigurationSummary> Summary(9);
    for (size_t c = 0; c < 9; ++c) {
        Summary[c].Runs = 2;
        for (int k = 0; k < 30; ++k) {
            // The slope grows from 0.2 for the first configuration to 1.0 for the ninth, so each
            // panel has a curve of its own.
            Summary[c].Best.push_back({5.0 + k * (0.2 + 0.1 * static_cast<double>(c)), 2, 1, 40});
            Summary[c].Average.push_back({2.0 + k * 0.1, 1, 1, 15});
        }
    }
    const QImage Image = RenderSummaryChart(Plan, Summary);
    ASSERT_EQ(Image.width(), 1200);
    // Three rows of three panels below the legend, each in its configuration's colour.
    EXPECT_GT(Image.height(), 3 * 300);
    const int PanelWidth = Image.width() / 3;
    const int PanelHeight = (Image.height() - 70) / 3;
    for (int c = 0; c < 9; ++c) {
        // The top 70 pixels are left to the legend and the rest is cut into a grid filled row by
        // row: panel 5 lies in column 5 % 3 = 2 and row 5 / 3 = 1.
        const QImage Panel = Image.copy(c % 3 * PanelWidth, 70 + c / 3 * PanelHeight, PanelWidth, PanelHeight);
        const QColor Colors[] = {QColor(0x1f, 0x77, 0xb4), QColor(0xd6, 0x27, 0x28), QColor(0x2c, 0xa0, 0x2c),
            QColor(0xff, 0x7f, 0x0e), QColor(0x94, 0x67, 0xbd), QColor(0x8c, 0x56, 0x4b), QColor(0xe3, 0x77, 0xc2),
            QColor(0x7f, 0x7f, 0x7f), QColor(0xbc, 0xbd, 0x22)};
        EXPECT_GT(PixelsOf(Panel, Colors[c].rgb()), 100u) << "panel " << c;
        // The panel's own colour counts as 0 here, so one check serves all nine; up to 9 stray
        // pixels of another colour are let pass.
        for (int Other = 0; Other < 9; ++Other)
            EXPECT_LT(Other == c ? 0u : PixelsOf(Panel, Colors[Other].rgb()), 10u) << "panel " << c << " shows " << Other;
    }
}

}
