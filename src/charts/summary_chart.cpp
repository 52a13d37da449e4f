/*
 * Turns the means and deviations of a batch, generation by generation, into one image.
 * RenderSummaryChart picks the layout by the number of configurations: OneChart lays all curves
 * over each other, SmallMultiples renders a separate chart for each and paints them into a common
 * image under one header. Both build their curves with LineOf and take the colour by the
 * configuration's index.
 */
#include "charts/summary_chart.h"

#include <QChart>
#include <QPainter>
#include <QValueAxis>

#include <algorithm>
#include <cmath>

#include "charts/fitness_chart.h"

namespace {

// Colours that stay apart on screen and in print.
const QColor Palette[] = {QColor(0x1f, 0x77, 0xb4), QColor(0xd6, 0x27, 0x28), QColor(0x2c, 0xa0, 0x2c), QColor(0xff, 0x7f, 0x0e),
    QColor(0x94, 0x67, 0xbd), QColor(0x8c, 0x56, 0x4b), QColor(0xe3, 0x77, 0xc2), QColor(0x7f, 0x7f, 0x7f),
    QColor(0xbc, 0xbd, 0x22), QColor(0x17, 0xbe, 0xcf)};

// From this many configurations on, one panel each: more lines over each other no longer read.
constexpr size_t PanelsFrom = 4;
constexpr int PanelHeight = 320;
// The panels start this many pixels down, so DrawHeader has to stay above it; its lowest row of
// text ends at Y + 10 = 60.
constexpr int HeaderHeight = 70;
constexpr int Width = 1200;

// Splits the spreads into two parallel vectors, so that Values[k] and Spread[k] belong to the same
// generation. InLegend keeps its default of true; a caller that wants otherwise changes it
// afterwards.
TFitnessLine LineOf(const std::vector<TSpread>& Spreads, const QString& Name, const QColor& Color, Qt::PenStyle Style)
{
    TFitnessLine Line{Name, Color, {}, {}, Style};
    for (const TSpread& Spread : Spreads) {
        Line.Values.push_back(Spread.Mean);
        Line.Spread.push_back(Spread.Sd);
    }
    return Line;
}

QString TitleOf(const std::vector<TConfigurationSummary>& Summary)
{
    // The first configuration's count stands for all of them; an empty summary reads as 0 runs.
    const size_t Runs = Summary.empty() ? 0 : Summary.front().Runs;
    return QStringLiteral("Best (solid) and average (dashed) fitness per generation, mean ± 1 sd of %1 run%2")
        .arg(Runs)
        .arg(Runs == 1 ? "" : "s");
}

QImage OneChart(const minebots::detail::BatchPlan& Plan, const std::vector<TConfigurationSummary>& Summary)
{
    // With a grid, one legend entry names each configuration's colour; the title says which line is which.
    std::vector<TFitnessLine> Lines;
    for (size_t c = 0; c < Summary.size(); ++c) {
        const QColor& Color = Palette[c % std::size(Palette)];
        const QString Name = QString::fromStdString(Plan.ConfigurationName(c));
        Lines.push_back(LineOf(Summary[c].Best, Plan.Grid.empty() ? "best" : Name, Color, Qt::SolidLine));
        Lines.push_back(LineOf(Summary[c].Average, "average", Color, Qt::DashLine));
        // Acts on the average line just added, so it has to follow that push_back.
        Lines.back().InLegend = Plan.Grid.empty();
    }
    const auto Chart = MakeFitnessChart(TitleOf(Summary), Lines);
    return RenderChart(*Chart, QSize(Width, 800));
}

// The lowest and highest value that any panel shows, so that all share one scale.
std::pair<double, double> RangeOf(const std::vector<TConfigurationSummary>& Summary)
{
    // Starting from 0 and 1 keeps zero in view and the range from collapsing when there are no
    // spreads or all values are 0.
    double Low = 0;
    double High = 1;
    for (const TConfigurationSummary& One : Summary)
        for (const std::vector<TSpread>* Spreads : {&One.Best, &One.Average})
            for (const TSpread& Spread : *Spreads) {
                // The whole band counts, not just the mean: a mean of 3 with a deviation of 5 asks
                // for -2 to 8.
                Low = std::min(Low, Spread.Mean - Spread.Sd);
                High = std::max(High, Spread.Mean + Spread.Sd);
            }
    return {Low, High};
}

// The legend of every panel, once, above them all.
void DrawHeader(QPainter& Painter, const QString& Title)
{
    Painter.setPen(Qt::black);
    QFont Font = Painter.font();
    Font.setPointSizeF(14);
    Font.setBold(true);
    Painter.setFont(Font);
    Painter.drawText(QRect(0, 6, Width, 28), Qt::AlignCenter, Title);
    Font.setPointSizeF(11);
    Font.setBold(false);
    Painter.setFont(Font);
    const int Y = 50;
    int X = Width / 2 - 260;
    for (const auto& [Style, Text] : {std::pair{Qt::SolidLine, "mean best fitness"}, std::pair{Qt::DashLine, "mean average fitness"}}) {
        Painter.setPen(QPen(Qt::black, 2, Style));
        Painter.drawLine(X, Y, X + 40, Y);
        Painter.setPen(Qt::black);
        Painter.drawText(QRect(X + 48, Y - 10, 170, 20), Qt::AlignVCenter | Qt::AlignLeft, Text);
        X += 220;
    }
    // The loop has moved X on twice, from 340 to 780, which puts the sample of the band third in
    // the row.
    Painter.fillRect(QRect(X, Y - 7, 40, 14), QColor(0xc8, 0xc8, 0xc8));
    Painter.drawText(QRect(X + 48, Y - 10, 120, 20), Qt::AlignVCenter | Qt::AlignLeft, "± 1 sd");
}

// One panel a configuration, on shared axes, in rows of Columns.
QImage SmallMultiples(const minebots::detail::BatchPlan& Plan, const std::vector<TConfigurationSummary>& Summary)
{
    // As near to a square as fits all panels: 5 configurations give ceil(2.24) = 3 columns and (5
    // + 3 - 1) / 3 = 2 rows. The summary must not be empty, or Columns would be 0 and the
    // divisions by it fail.
    const auto Columns = static_cast<int>(std::ceil(std::sqrt(static_cast<double>(Summary.size()))));
    const auto Rows = static_cast<int>((Summary.size() + static_cast<size_t>(Columns) - 1) / static_cast<size_t>(Columns));
    const QSize Panel(Width / Columns, PanelHeight);
    QImage Image(Width, HeaderHeight + Rows * PanelHeight, QImage::Format_RGB32);
    // A QImage made by size has uninitialised pixels, and cells left over in the last row get no
    // panel to cover them.
    Image.fill(Qt::white);
    QPainter Painter(&Image);
    Painter.setRenderHint(QPainter::Antialiasing);
    DrawHeader(Painter, TitleOf(Summary));
    // One scale for all, made nice once: each panel's own rounding could differ with its size.
    QValueAxis Scale;
    const auto [Low, High] = RangeOf(Summary);
    Scale.setRange(Low, High);
    // Can change both the range and the tick count, so the panels below copy both from here.
    Scale.applyNiceNumbers();
    for (size_t c = 0; c < Summary.size(); ++c) {
        const QColor& Color = Palette[c % std::size(Palette)];
        std::vector<TFitnessLine> Lines
            = {LineOf(Summary[c].Best, "best", Color, Qt::SolidLine), LineOf(Summary[c].Average, "average", Color, Qt::DashLine)};
        QString Name;
        for (size_t a = 0; a < Plan.Grid.size(); ++a)
            Name += QString::fromStdString((a ? ", " : "") + Plan.Grid[a].Key + "=" + Plan.ConfigurationValues[c][a]);
        const auto Chart = MakeFitnessChart(Name, Lines);
        QFont Font = Chart->titleFont();
        Font.setPointSizeF(10);
        Font.setBold(false);
        Chart->setTitleFont(Font);
        Chart->legend()->setVisible(false);
        // Panels fill row by row: with 3 columns, c = 4 lands in row 1, column 1.
        const auto Row = static_cast<int>(c) / Columns;
        const auto Column = static_cast<int>(c) % Columns;
        for (QAbstractAxis* Axis : Chart->axes()) {
            // The cast is unchecked, so it relies on MakeFitnessChart giving its charts value axes
            // only.
            auto* Values = static_cast<QValueAxis*>(Axis);
            // Axis titles on the outer panels only: the scale is the same in all.
            const bool Vertical = Axis->orientation() == Qt::Vertical;
            if (Vertical) {
                Values->setRange(Scale.min(), Scale.max());
                Values->setTickCount(Scale.tickCount());
                Values->setTitleText(Column == 0 ? QStringLiteral("mines swept") : QString());
            } else if (c + static_cast<size_t>(Columns) < Summary.size()) {
                // Another panel lies directly below, so the title goes. With 5 panels in 3
                // columns, 0 and 1 lose theirs, while 2 keeps it because the cell under it is
                // empty.
                Values->setTitleText(QString());
            }
        }
        Painter.drawImage(Column * Panel.width(), HeaderHeight + Row * PanelHeight, RenderChart(*Chart, Panel));
    }
    return Image;
}

}

QImage RenderSummaryChart(const minebots::detail::BatchPlan& Plan, const std::vector<TConfigurationSummary>& Summary)
{
    // Three configurations still share a chart and four get panels. An empty summary goes to
    // OneChart too, which copes with having no lines to add.
    return Summary.size() < PanelsFrom ? OneChart(Plan, Summary) : SmallMultiples(Plan, Summary);
}
