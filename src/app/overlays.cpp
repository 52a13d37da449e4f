/*
 * Draws what lies over the field or the graph: ring, status box, legend, graph scale, hint and
 * help. PaintOverlays picks the parts from a TOverlays and gives each the same painter and field
 * size, so positions are in field coordinates and the caller's scaling fits them to the window.
 * Boxes are measured with the painter's font before they are drawn. Pen, opacity and antialiasing
 * carry over from part to part, so a part sets the pen it needs and undoes what would spoil a
 * later one.
 */
#include "app/overlays.h"

#include <QFontMetrics>

#include <cmath>
#include <span>
#include <vector>

#include "app/key_help.h"
#include "minebots/world.h"

namespace {

constexpr int Margin = 5;
constexpr int Padding = 3;
const QColor Ink(60, 60, 60);
// Shared by the ring on the field and its legend row, so that the two match.
const QColor RingColor(255, 140, 0);
const QColor ScaleColor(120, 120, 120);
// The graph's own texts take the rows above this.
constexpr int GraphTextRows = 60;
constexpr int MostTicks = 6;

// How the legend shows a colour: as the thing drawn in it.
enum class TSwatch { Mine, Sweeper, Ring, Trail, Curve };

struct TLegendEntry {
    TSwatch Swatch;
    QColor Color;
    const char* Meaning;
};

// The legend box and the help both measure and count these rows, so a new row needs a change
// elsewhere only if it needs a new kind of swatch.
const TLegendEntry FieldLegend[] = {
    {TSwatch::Mine, QColor(0, 128, 0), "mine: a touch scores 1 point"},
    {TSwatch::Sweeper, Qt::black, "sweeper with a bred network"},
    {TSwatch::Sweeper, Qt::red, "elite: a copy of a best network"},
    {TSwatch::Ring, RingColor, "the sweeper the inspector shows"},
    {TSwatch::Trail, QColor(90, 90, 90), "trail of the last frames (T)"},
};

const TLegendEntry GraphLegend[] = {
    {TSwatch::Curve, Qt::red, "best fitness of each generation"},
    {TSwatch::Curve, Qt::blue, "average fitness of each generation"},
};

constexpr int SwatchWidth = 18;

// The shapes have fixed sizes around the cell's centre and do not shrink with it: the trail and
// the curve run 16 units across, within the 18 of SwatchWidth.
void PaintSwatch(QPainter& Painter, const TLegendEntry& Entry, QRect Cell)
{
    const QPointF Centre = QRectF(Cell).center();
    // The restore at the end brings back the pen with which PaintLegendLines writes the text
    // beside the swatch, and turns antialiasing back to what it was.
    Painter.save();
    Painter.setPen(QPen(Entry.Color, 1));
    Painter.setBrush(Qt::NoBrush);
    switch (Entry.Swatch) {
    case TSwatch::Mine:
        Painter.drawRect(QRectF(Centre - QPointF(2, 2), QSizeF(4, 4)));
        break;
    case TSwatch::Sweeper: {
        // The field's figure of a sweeper, heading up: its tracks, rear crossbar, front crossbar and nose.
        static const std::vector<std::vector<size_t>> Figures
            = {{0, 1, 2, 3, 0}, {4, 5, 6, 7, 4}, {8, 9}, {10, 11, 12, 13, 14, 15}};
        // Each list in Figures joins its points in order, and a closed outline repeats its first
        // point at the end. The highest index is 15, so the shape must have at least 16 points.
        const std::span<const minebots::Point> Shape = minebots::World::SweeperShape();
        // The painter's y grows downwards, so Y is negated: a shape point (1, 1) lands 4 units
        // right of the centre and 4 above it.
        const auto At = [&](size_t Index) { return Centre + QPointF(Shape[Index].X, -Shape[Index].Y) * 4; };
        for (const std::vector<size_t>& Figure : Figures)
            for (size_t i = 1; i < Figure.size(); ++i)
                Painter.drawLine(At(Figure[i - 1]), At(Figure[i]));
        break;
    }
    case TSwatch::Ring:
        Painter.setRenderHint(QPainter::Antialiasing, true);
        Painter.setPen(QPen(Entry.Color, 2));
        Painter.drawEllipse(Centre, 6, 6);
        break;
    case TSwatch::Trail:
        Painter.setRenderHint(QPainter::Antialiasing, true);
        Painter.setPen(QPen(QColor(Entry.Color.red(), Entry.Color.green(), Entry.Color.blue(), 120), 1.5));
        Painter.drawLine(Centre + QPointF(-8, 3), Centre + QPointF(8, -3));
        break;
    case TSwatch::Curve:
        Painter.drawLine(Centre + QPointF(-8, 0), Centre + QPointF(8, 0));
        break;
    }
    Painter.restore();
}

// Lines of a legend from Top down; returns the height they take.
int PaintLegendLines(QPainter& Painter, std::span<const TLegendEntry> Entries, QPoint TopLeft, int Line)
{
    const QFontMetrics Metrics(Painter.font());
    for (size_t i = 0; i < Entries.size(); ++i) {
        const QRect Cell(TopLeft.x(), TopLeft.y() + static_cast<int>(i) * Line, SwatchWidth, Line);
        PaintSwatch(Painter, Entries[i], Cell);
        // drawText takes the baseline, and this one centres the text in its row: with a Line of
        // 16, an ascent of 11 and a descent of 3 it lies 12 below the top, leaving 1 unit free
        // above and below.
        Painter.drawText(Cell.right() + 6, Cell.top() + (Line + Metrics.ascent() - Metrics.descent()) / 2, Entries[i].Meaning);
    }
    return static_cast<int>(Entries.size()) * Line;
}

// Adds up the same columns that PaintLegendLines lays out: swatch, gap of 6, text. If one changes
// without the other, texts may leave their box.
int LegendWidth(const QFontMetrics& Metrics, std::span<const TLegendEntry> Entries)
{
    int Width = 0;
    for (const TLegendEntry& Entry : Entries)
        Width = std::max(Width, SwatchWidth + 6 + Metrics.horizontalAdvance(Entry.Meaning));
    return Width;
}

// Leaves the pen at Ink; PaintLegend and PaintHelp write their texts with it and set none
// themselves.
void PaintBox(QPainter& Painter, const QRect& Box)
{
    Painter.fillRect(Box, QColor(255, 255, 255, 235));
    Painter.setPen(Ink);
    // A one-unit outline reaches one unit past its rectangle at the right and bottom, so it is
    // drawn one smaller to stay on the filled box.
    Painter.drawRect(Box.adjusted(0, 0, -1, -1));
}

void PaintStatus(QPainter& Painter, const TOverlays& Overlays, QSize Field)
{
    const QFontMetrics Metrics(Painter.font());
    QStringList Lines{QString::fromStdString(Overlays.Status), QString::fromStdString(Overlays.Progress)};
    if (!Overlays.Notice.empty())
        Lines << QString::fromStdString(Overlays.Notice);
    int Width = 0;
    for (const QString& Line : Lines)
        Width = std::max(Width, Metrics.horizontalAdvance(Line));
    // An error is wrapped within most of the field's width.
    const int ErrorWidth = std::min(Field.width() * 2 / 3, Metrics.horizontalAdvance(QString::fromStdString(Overlays.Error)));
    // This only measures. The drawing below must use the same width and wrap flag, or the text
    // would not fit the height reserved here. Without an error the rectangle is empty and adds
    // nothing to the box.
    const QRect Error = Overlays.Error.empty()
        ? QRect()
        : Metrics.boundingRect(QRect(0, 0, ErrorWidth, Field.height()), Qt::TextWordWrap, QString::fromStdString(Overlays.Error));
    // Hinted glyphs of a scaled painter can be wider than the metrics say.
    Width = std::max(Width, Error.width()) + 3 * Padding;
    const int BarHeight = 3;
    // The last 2 are one unit above the bar and one below it. Y walks down through the same parts
    // below, so a new part must be added in both places.
    const int Height = static_cast<int>(Lines.size()) * Metrics.height() + Error.height() + BarHeight + 2;
    // The right edge is fixed, so a longer text widens the box to the left.
    const QRect Box(Field.width() - Margin - Width, 1, Width, Height);
    Painter.fillRect(Box, QColor(235, 235, 235));
    Painter.setPen(Ink);
    int Y = Box.top();
    for (const QString& Line : Lines) {
        Painter.drawText(QRect(Box.left(), Y, Width - Padding, Metrics.height()), Qt::AlignRight | Qt::AlignVCenter, Line);
        Y += Metrics.height();
    }
    if (!Error.isEmpty()) {
        Painter.setPen(QColor(170, 0, 0));
        Painter.drawText(QRect(Box.left() + Padding, Y, Error.width(), Error.height()), Qt::TextWordWrap,
            QString::fromStdString(Overlays.Error));
        Y += Error.height();
    }
    const QRect Bar(Box.left() + Padding, Y + 1, Width - 2 * Padding, BarHeight);
    Painter.fillRect(Bar, QColor(200, 200, 200));
    // A fraction outside 0 to 1 would draw past the bar, hence the clamp. A fraction of 0.25 fills
    // 25 units of a bar 100 wide.
    Painter.fillRect(
        QRect(Bar.topLeft(), QSize(static_cast<int>(Bar.width() * std::clamp(Overlays.Fraction, 0.0, 1.0)), BarHeight)),
        QColor(40, 110, 200));
}

void PaintHint(QPainter& Painter, double Opacity, QSize Field)
{
    const QFontMetrics Metrics(Painter.font());
    const int Width = Metrics.horizontalAdvance(StartHint) + 16;
    const QRect Box((Field.width() - Width) / 2, Field.height() - Margin - Metrics.height() - 6, Width, Metrics.height() + 6);
    Painter.setOpacity(Opacity);
    Painter.fillRect(Box, QColor(40, 40, 40));
    Painter.setPen(Qt::white);
    Painter.drawText(Box, Qt::AlignCenter, StartHint);
    // The help may be painted after the hint and would otherwise fade with it.
    Painter.setOpacity(1);
}

void PaintLegend(QPainter& Painter, bool Graph, QSize Field)
{
    // The two tables differ in length and so in type; the explicit span gives both branches a
    // common one.
    const std::span<const TLegendEntry> Entries = Graph ? std::span<const TLegendEntry>(GraphLegend) : FieldLegend;
    const QFontMetrics Metrics(Painter.font());
    const int Line = Metrics.height() + 2;
    const QSize Size(LegendWidth(Metrics, Entries) + 16, static_cast<int>(Entries.size()) * Line + 8);
    // Bottom left, over the hint's row: the hint is gone by the time a legend is asked for.
    const QRect Box(QPoint(Margin, Field.height() - Margin - Size.height()), Size);
    PaintBox(Painter, Box);
    PaintLegendLines(Painter, Entries, Box.topLeft() + QPoint(8, 4), Line);
}

// A round step of 1, 2, 5, 10, 20, 50 ... that leaves at most MostTicks ticks across Range.
int64_t TickStep(double Range)
{
    // For a range of 45 the step goes 1, 2, 5, 10 and stops there, as 45 / 10 is no more than 6.
    // Multiplying by 5 before halving keeps 2 to 5 exact in integers.
    int64_t Step = 1;
    for (int i = 0; static_cast<double>(Range) / static_cast<double>(Step) > MostTicks; ++i)
        Step = i % 3 == 1 ? Step * 5 / 2 : Step * 2;
    return Step;
}

// Light ticks with their values where the graph puts them: fitness up the left edge (its top is twice
// the best fitness plus one), generations along the bottom.
void PaintGraphScale(QPainter& Painter, const TGraphScale& Scale, QSize Field)
{
    const QFontMetrics Metrics(Painter.font());
    const int Width = Field.width();
    const int Height = Field.height();
    Painter.setPen(ScaleColor);
    const double Top = (Scale.Best + 1) * 2;
    const int64_t FitnessStep = TickStep(Top);
    // With a best fitness of 14, Top is 30 and the step 5, which gives 5 to 25: zero and Top
    // itself get no number. In a field 400 high, 15 has its Y at 199.
    for (int64_t Fitness = FitnessStep; static_cast<double>(Fitness) < Top; Fitness += FitnessStep) {
        const int Y = static_cast<int>(std::lround(Height - static_cast<double>(Fitness) * Height / Top)) - 1;
        if (Y - Metrics.height() < GraphTextRows)
            continue;
        // A number at its height, without a tick, which would read as a minus.
        Painter.drawText(Margin, Y + Metrics.ascent() / 2, QString::number(Fitness));
    }
    Painter.drawText(Margin, GraphTextRows + Metrics.ascent(), "fitness");
    const int64_t GenerationStep = TickStep(Scale.Generations);
    for (int64_t Generation = GenerationStep; Generation <= Scale.Generations; Generation += GenerationStep) {
        // Generation 1 lies at the left edge: of 19 generations in a width of 400, the tenth is at
        // 9 * 400 / 20 = 180. Before the first generation ends the loop does not run.
        const int X = static_cast<int>(static_cast<double>(Generation - 1) * Width / (Scale.Generations + 1));
        const QString Text = QString::number(Generation);
        Painter.drawLine(X, Height - 5, X, Height - 1);
        Painter.drawText(X - Metrics.horizontalAdvance(Text) / 2, Height - 7 - Metrics.descent(), Text);
    }
    const QString Caption = "generation";
    Painter.drawText(Width - Margin - Metrics.horizontalAdvance(Caption), Height - 9 - Metrics.height() - Metrics.descent(), Caption);
}

void PaintHelp(QPainter& Painter, QSize Field)
{
    const QFontMetrics Metrics(Painter.font());
    const int Line = Metrics.height() + 2;
    int KeysWidth = 0;
    int ActionsWidth = 0;
    for (const TKeyHelp& Key : KeyHelp) {
        KeysWidth = std::max(KeysWidth, Metrics.horizontalAdvance(Key.Keys));
        ActionsWidth = std::max(ActionsWidth, Metrics.horizontalAdvance(Key.Action));
    }
    const int LegendLines = static_cast<int>(std::size(FieldLegend) + std::size(GraphLegend));
    // The 12 separates keys from actions, and the 24 is a border of 12 on either side. A narrow
    // field limits the box, but the texts are not wrapped to fit.
    const int Width = std::min(
        std::max({KeysWidth + ActionsWidth + 12, LegendWidth(Metrics, FieldLegend), LegendWidth(Metrics, GraphLegend)}) + 24,
        Field.width() - 2 * Margin);
    // The 2 extra lines are the headings; the 24 is 8 above the first, 8 between the two parts and
    // 8 at the bottom.
    const int Height = Line * (static_cast<int>(std::size(KeyHelp)) + LegendLines + 2) + 24;
    // Help taller than the field starts at the top margin and runs off the bottom, so that its
    // first lines stay visible.
    const QRect Box((Field.width() - Width) / 2, std::max(Margin, (Field.height() - Height) / 2), Width, Height);
    PaintBox(Painter, Box);
    const QFont Normal = Painter.font();
    QFont Bold = Normal;
    Bold.setBold(true);
    const int Left = Box.left() + 12;
    int Y = Box.top() + 8;
    Painter.setFont(Bold);
    Painter.drawText(Left, Y + Metrics.ascent(), "Keys");
    Painter.setFont(Normal);
    Y += Line;
    for (const TKeyHelp& Key : KeyHelp) {
        Painter.drawText(Left, Y + Metrics.ascent(), Key.Keys);
        Painter.drawText(Left + 12 + KeysWidth, Y + Metrics.ascent(), Key.Action);
        Y += Line;
    }
    Y += 8;
    Painter.setFont(Bold);
    Painter.drawText(Left, Y + Metrics.ascent(), "Colours");
    Painter.setFont(Normal);
    Y += Line;
    // The height returned puts the graph's rows directly below the field's.
    Y += PaintLegendLines(Painter, FieldLegend, QPoint(Left, Y), Line);
    PaintLegendLines(Painter, GraphLegend, QPoint(Left, Y), Line);
}

void PaintRing(QPainter& Painter, QPointF Centre)
{
    Painter.setRenderHint(QPainter::Antialiasing, true);
    Painter.setPen(QPen(RingColor, 2));
    // Without a brush the sweeper inside the ring stays visible.
    Painter.setBrush(Qt::NoBrush);
    Painter.drawEllipse(Centre, 14, 14);
    Painter.setRenderHint(QPainter::Antialiasing, false);
}

}

// The order is the stacking: the ring lies under the boxes, and the help covers whatever it meets.
// The painter's pen is not put back for the caller.
void PaintOverlays(QPainter& Painter, const TOverlays& Overlays, QSize Field)
{
    if (Overlays.Ring)
        PaintRing(Painter, *Overlays.Ring);
    PaintStatus(Painter, Overlays, Field);
    // The help lists both legends itself, so the separate one gives way to it, and the graph's
    // scale goes with it.
    if (Overlays.Legend && !Overlays.Help) {
        if (Overlays.Graph)
            PaintGraphScale(Painter, Overlays.Scale, Field);
        PaintLegend(Painter, Overlays.Graph, Field);
    }
    if (Overlays.HintOpacity > 0)
        PaintHint(Painter, Overlays.HintOpacity, Field);
    if (Overlays.Help)
        PaintHelp(Painter, Field);
}
