/*
 * Builds a chart of fitness curves with optional bands and renders it to an image.
 * ShowFitnessLines empties the chart, makes the series while it gathers the range of the values,
 * then adds axes and series and sets up the legend. MakeFitnessChart does the same on a new chart.
 * The chart owns the series and axes once they are added, so they are created with plain new.
 */
#include "charts/fitness_chart.h"

#include <QAreaSeries>
#include <QChart>
#include <QGraphicsScene>
#include <QLegend>
#include <QLegendMarker>
#include <QLineSeries>
#include <QPainter>
#include <QValueAxis>

#include <algorithm>
#include <limits>

namespace {

// Plots Values[k] + Offset * Spread[k] at generation k + 1: a value of 10 with spread 2 gives 12
// for offset 1 and 8 for offset -1. A Spread that is not empty needs an entry for each value.
QLineSeries* LineThrough(const std::vector<double>& Values, double Offset, const std::vector<double>& Spread)
{
    auto* Series = new QLineSeries;
    for (size_t k = 0; k < Values.size(); ++k)
        Series->append(static_cast<double>(k + 1), Values[k] + (Spread.empty() ? 0 : Offset * Spread[k]));
    return Series;
}

QAreaSeries* BandOf(const TFitnessLine& Line)
{
    auto* Band = new QAreaSeries(LineThrough(Line.Values, 1, Line.Spread), LineThrough(Line.Values, -1, Line.Spread));
    // The band does not own its edges.
    Band->upperSeries()->setParent(Band);
    // As children of the band, both edges are deleted together with it.
    Band->lowerSeries()->setParent(Band);
    QColor Fill = Line.Color;
    Fill.setAlpha(50);
    Band->setBrush(Fill);
    Band->setPen(Qt::NoPen);
    return Band;
}

QLineSeries* CurveOf(const TFitnessLine& Line)
{
    QLineSeries* Curve = LineThrough(Line.Values, 0, {});
    // A curve without a name is how ShowFitnessLines later knows to hide its legend marker.
    if (Line.InLegend)
        Curve->setName(Line.Name);
    Curve->setPen(QPen(Line.Color, 2.5, Line.Style));
    return Curve;
}

// Text sizes in points, large enough to read in a picture scaled down to half.
constexpr double TitlePoints = 16;
constexpr double TextPoints = 11;

QFont FontOf(QFont Font, double Points, bool Bold = false)
{
    Font.setPointSizeF(Points);
    Font.setBold(Bold);
    return Font;
}

QValueAxis* AxisTitled(const QString& Title, double Low, double High)
{
    auto* Axis = new QValueAxis;
    Axis->setTitleText(Title);
    Axis->setRange(Low, High);
    // Widens the range to round tick values, so it has to come after setRange.
    Axis->applyNiceNumbers();
    Axis->setLabelFormat(QStringLiteral("%g"));
    Axis->setTitleFont(FontOf(Axis->titleFont(), TextPoints, true));
    Axis->setLabelsFont(FontOf(Axis->labelsFont(), TextPoints));
    return Axis;
}

}

void ShowFitnessLines(QChart& Chart, const QString& Title, std::span<const TFitnessLine> Lines)
{
    Chart.removeAllSeries();
    // Removing an axis hands it back to us; removing the series deletes them.
    for (QAbstractAxis* Axis : Chart.axes()) {
        Chart.removeAxis(Axis);
        delete Axis;
    }
    Chart.setTitle(Title);
    Chart.setTitleFont(FontOf(Chart.titleFont(), TitlePoints, true));

    // The limits start the wrong way round, so the first value replaces both; if they are still
    // crossed after the loop, there was no value.
    double Low = std::numeric_limits<double>::max();
    double High = std::numeric_limits<double>::lowest();
    size_t Generations = 1;
    std::vector<QAbstractSeries*> Series;
    // Bands first, so that every line is drawn over every band.
    for (const TFitnessLine& Line : Lines)
        if (!Line.Spread.empty())
            Series.push_back(BandOf(Line));
    for (const TFitnessLine& Line : Lines) {
        Series.push_back(CurveOf(Line));
        Generations = std::max(Generations, Line.Values.size());
        for (size_t k = 0; k < Line.Values.size(); ++k) {
            const double Spread = Line.Spread.empty() ? 0 : Line.Spread[k];
            Low = std::min(Low, Line.Values[k] - Spread);
            High = std::max(High, Line.Values[k] + Spread);
        }
    }
    if (Low > High)
        Low = High = 0;

    // At least 1 to 2, since a single generation would give an axis of no length.
    QValueAxis* X = AxisTitled(QStringLiteral("generation"), 1, std::max<double>(Generations, 2));
    // Zero is kept in view and the range is never empty: a flat curve at 5 gives 0 to 6, and no
    // values give 0 to 1, before rounding.
    QValueAxis* Y = AxisTitled(QStringLiteral("fitness (mines swept)"), std::min(Low, 0.0), std::max(High, Low + 1));
    Chart.addAxis(X, Qt::AlignBottom);
    Chart.addAxis(Y, Qt::AlignLeft);
    size_t Entries = 0;
    for (QAbstractSeries* One : Series) {
        // A series must be in the chart before it can be attached to the chart's axes.
        Chart.addSeries(One);
        One->attachAxis(X);
        One->attachAxis(Y);
        // A band has no entry of its own: its line names it.
        const bool Named = !One->name().isEmpty();
        // Counts the visible entries, which decide the legend's place below: four stay at the
        // bottom, five move to the right.
        Entries += Named;
        for (QLegendMarker* Marker : Chart.legend()->markers(One))
            Marker->setVisible(Named);
    }
    // Markers drawn with each line's pen, so solid and dashed lines of one colour stay apart.
    Chart.legend()->setMarkerShape(QLegend::MarkerShapeFromSeries);
    Chart.legend()->setFont(FontOf(Chart.legend()->font(), TextPoints));
    Chart.legend()->setAlignment(Entries > 4 ? Qt::AlignRight : Qt::AlignBottom);
    Chart.legend()->setVisible(true);
}

std::unique_ptr<QChart> MakeFitnessChart(const QString& Title, std::span<const TFitnessLine> Lines)
{
    auto Chart = std::make_unique<QChart>();
    ShowFitnessLines(*Chart, Title, Lines);
    return Chart;
}

// Borrows the chart for a temporary scene and sizes it to the image, so that scene units and
// pixels match one to one. A chart that was in another scene is taken out of it and is in none
// afterwards.
QImage RenderChart(QChart& Chart, QSize Size)
{
    QGraphicsScene Scene;
    Scene.addItem(&Chart);
    Chart.setGeometry(0, 0, Size.width(), Size.height());
    QImage Image(Size, QImage::Format_RGB32);
    Image.fill(Qt::white);
    {
        // The inner block ends the painter before the image is returned.
        QPainter Painter(&Image);
        Painter.setRenderHint(QPainter::Antialiasing);
        Scene.render(&Painter, QRectF(QPointF(0, 0), Size), QRectF(QPointF(0, 0), Size));
    }
    // The scene would delete the chart; it belongs to the caller.
    Scene.removeItem(&Chart);
    return Image;
}
