#include "core/simulation/drawing.h"

#include <algorithm>
#include <cmath>
#include <initializer_list>
#include <string>

#include "core/foundation/number_text.h"
#include "core/geometry/matrix2d.h"

int ToPixel(double Coordinate)
{
    return static_cast<int>(std::clamp(std::nearbyint(Coordinate), -1e9, 1e9));
}

namespace {

void MoveTo(minebots::Canvas& Canvas, const TShapePoint& Point)
{
    Canvas.MoveTo(ToPixel(Point.X), ToPixel(Point.Y));
}

void LineTo(minebots::Canvas& Canvas, const TShapePoint& Point)
{
    Canvas.LineTo(ToPixel(Point.X), ToPixel(Point.Y));
}

// Moves to the first point and draws through the others.
template <size_t N>
void DrawFigure(minebots::Canvas& Canvas, const std::array<TShapePoint, N>& Points, std::initializer_list<int> Indices)
{
    MoveTo(Canvas, Points[static_cast<size_t>(*Indices.begin())]);
    for (auto Index = Indices.begin() + 1; Index != Indices.end(); ++Index)
        LineTo(Canvas, Points[static_cast<size_t>(*Index)]);
}

// A polyline whose vertices share pixel columns once a long history is squeezed into the
// picture: within a column the lines cover the rows from the lowest vertex to the highest, so
// the first, the lowest, the highest and the last vertex draw the same pixels as all of them.
// Where every vertex has a column of its own, every vertex is drawn.
class TColumnPolyline {
public:
    TColumnPolyline(minebots::Canvas& Canvas, int X, int Y) : FCanvas(Canvas), FX(X), FPenY(Y) { Canvas.MoveTo(X, Y); }

    void LineTo(int X, int Y)
    {
        if (FInColumn && X == FX) {
            FLow = std::min(FLow, Y);
            FHigh = std::max(FHigh, Y);
            FLast = Y;
            return;
        }
        EndColumn();
        FCanvas.LineTo(X, Y);
        FX = X;
        FPenY = FLow = FHigh = FLast = Y;
        FInColumn = true;
    }

    // Draws what the last column still holds.
    void EndColumn()
    {
        for (int Y : {FLow, FHigh, FLast})
            if (FInColumn && Y != FPenY) {
                FCanvas.LineTo(FX, Y);
                FPenY = Y;
            }
    }

    minebots::Canvas& FCanvas;
    int FX;
    int FPenY;
    int FLow = 0;
    int FHigh = 0;
    int FLast = 0;
    bool FInColumn = false;
};

// The curve is drawn one row up: its baseline, y = Height, would lie just below a picture of
// Height rows, and every value 0 with it. Rounding first keeps every vertex where it was, a row up.
void DrawCurve(minebots::Canvas& Canvas, minebots::Color Color, const TVector& History, double Step, double Scale, int32_t Height)
{
    Canvas.SetPenColor(Color);
    double X = 0;
    TColumnPolyline Curve(Canvas, 0, Height - 1);
    for (double Value : History.Values()) {
        Curve.LineTo(ToPixel(X), ToPixel(Height - Value * Scale) - 1);
        X = X + Step;
    }
    Curve.EndColumn();
}

void DrawField(const TController& Controller, minebots::Canvas& Canvas)
{
    Canvas.SetPenColor(Green);
    for (int32_t i = 0; i < Controller.GetMineCount(); ++i) {
        auto Mine = MineShape;
        MineToWorld(Controller.GetSettings(), Mine, Controller.GetMines().GetItem(i));
        DrawFigure(Canvas, Mine, {0, 1, 2, 3, 0});
    }

    // Red marks the sweepers that carry an elite copy of the last generation end.
    const int32_t Elite = Controller.EliteSweepers();
    for (int32_t i = 0; i < Controller.GetSweeperCount(); ++i) {
        if (i == 0 || i == Elite)
            Canvas.SetPenColor(i < Elite ? Red : Black);
        auto Sweeper = SweeperShape;
        Controller.GetSweepers()[static_cast<size_t>(i)].ShapeToWorld(Sweeper);
        DrawFigure(Canvas, Sweeper, {0, 1, 2, 3, 0});
        DrawFigure(Canvas, Sweeper, {4, 5, 6, 7, 4});
        DrawFigure(Canvas, Sweeper, {8, 9});
        DrawFigure(Canvas, Sweeper, {10, 11, 12, 13, 14, 15});
    }
}

void DrawGraph(const TController& Controller, minebots::Canvas& Canvas)
{
    const double Best = Controller.GetGA().BestFitness;
    Canvas.TextOut(5, 20, "Best Fitness:        " + GeneralNumberText(Best, 15));
    Canvas.TextOut(5, 40, "Average Fitness:     " + GeneralNumberText(Controller.GetGA().MeanFitness(), 15));

    const int32_t Height = Controller.GetFieldHeight();
    const double Step = static_cast<double>(Controller.GetFieldWidth()) / (Controller.GetGenerations() + 1);
    const double Scale = Height / ((Best + 1.0) * 2.0);
    DrawCurve(Canvas, Red, Controller.GetBestHistory(), Step, Scale, Height);
    DrawCurve(Canvas, Blue, Controller.GetAverageHistory(), Step, Scale, Height);
}

}

void DrawWorld(const TController& Controller, minebots::View View, minebots::Canvas& Canvas)
{
    Canvas.SetFontBold();
    Canvas.TextOut(5, 0, "Generation:          " + std::to_string(Controller.GetGenerations()));
    if (View == minebots::View::Graph)
        DrawGraph(Controller, Canvas);
    else
        DrawField(Controller, Canvas);
}

void MineToWorld(const TParams& Settings, std::span<TShapePoint> Points, const TSVector2D& MinePosition)
{
    T2DMatrix Matrix;
    Matrix.Scale(Settings.dMineScale, Settings.dMineScale);
    Matrix.Translate(MinePosition.X, MinePosition.Y);
    Matrix.TransformPoints(Points);
}
