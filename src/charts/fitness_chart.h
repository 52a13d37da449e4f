#pragma once

#include <QColor>
#include <QImage>
#include <QSize>
#include <QString>

#include <memory>
#include <span>
#include <vector>

class QChart;

// One curve of fitness over generations: Values[k] belongs to generation k + 1.
struct TFitnessLine {
    QString Name;
    QColor Color;
    std::vector<double> Values;
    std::vector<double> Spread; // when given, a band from Values - Spread to Values + Spread
    Qt::PenStyle Style = Qt::SolidLine;
    bool InLegend = true; // false for a line that another of its colour names
};

// Replaces whatever the chart shows by these lines, with axes, tick values, axis titles,
// a legend of the lines' names (below the chart, or beside it when it has more than four
// entries) and a title. A chart in a view updates in place.
void ShowFitnessLines(QChart& Chart, const QString& Title, std::span<const TFitnessLine> Lines);

std::unique_ptr<QChart> MakeFitnessChart(const QString& Title, std::span<const TFitnessLine> Lines);

// The chart drawn on white. Qt Charts needs a QApplication on the calling (main) thread.
QImage RenderChart(QChart& Chart, QSize Size);
