#include "charts/summary_chart.h"

#include <QChart>

#include "charts/fitness_chart.h"

namespace {

// Colours that stay apart on screen and in print.
const QColor Palette[] = {QColor(0x1f, 0x77, 0xb4), QColor(0xd6, 0x27, 0x28), QColor(0x2c, 0xa0, 0x2c), QColor(0xff, 0x7f, 0x0e),
    QColor(0x94, 0x67, 0xbd), QColor(0x8c, 0x56, 0x4b), QColor(0xe3, 0x77, 0xc2), QColor(0x7f, 0x7f, 0x7f),
    QColor(0xbc, 0xbd, 0x22), QColor(0x17, 0xbe, 0xcf)};

TFitnessLine LineOf(const std::vector<TSpread>& Spreads, const QString& Name, const QColor& Color, Qt::PenStyle Style)
{
    TFitnessLine Line{Name, Color, {}, {}, Style};
    for (const TSpread& Spread : Spreads) {
        Line.Values.push_back(Spread.Mean);
        Line.Spread.push_back(Spread.Sd);
    }
    return Line;
}

}

QImage RenderSummaryChart(const TBatchPlan& Plan, const std::vector<TConfigurationSummary>& Summary)
{
    // With a grid, one legend entry names each configuration's colour; the title says which line is which.
    std::vector<TFitnessLine> Lines;
    for (size_t c = 0; c < Summary.size(); ++c) {
        const QColor& Color = Palette[c % std::size(Palette)];
        const QString Name = QString::fromStdString(Plan.ConfigurationName(c));
        Lines.push_back(LineOf(Summary[c].Best, Plan.Grid.empty() ? "best" : Name, Color, Qt::SolidLine));
        Lines.push_back(LineOf(Summary[c].Average, "average", Color, Qt::DashLine));
        Lines.back().InLegend = Plan.Grid.empty();
    }
    const size_t Runs = Summary.empty() ? 0 : Summary.front().Runs;
    const QString Title = QStringLiteral("Best (solid) and average (dashed) fitness per generation, mean ± 1 sd of %1 run%2")
                              .arg(Runs)
                              .arg(Runs == 1 ? "" : "s");
    const auto Chart = MakeFitnessChart(Title, Lines);
    return RenderChart(*Chart, QSize(1200, 800));
}
