// The picture as the window and the PNG files show it.
#include <QColor>
#include <QImage>
#include <QPainter>

#include <cmath>
#include <utility>

#include "core/simulation/controller.h"
#include "edited_state.h"
#include "pictures/qt_canvas.h"
#include "pictures/qt_picture.h"
#include "support.h"

class PictureTest : public TSeededTest {};

TEST_F(PictureTest, TheGraphsBaselineAndItsValuesOfZeroAreOnThePicture)
{
    minebots::detail::World World(Settings, 1);
    TController& Controller = World.Controller;
    EditState(Controller, [](TControllerState& State) {
        State.Generations = 2;
        State.BestHistory = {0, 0};
        State.AverageHistory = {0, 0};
    });
    const QImage Picture = RenderPicture(Controller, minebots::View::Graph, 400, 400);
    ASSERT_EQ(Picture.height(), 400);
    // Both curves run along the last row from x = 0 to 400 / 3; the average, drawn last, covers the best.
    for (int X = 1; X < 130; ++X)
        EXPECT_EQ(Picture.pixelColor(X, 399), QColor(0, 0, 255)) << X;
    EXPECT_EQ(Picture.pixelColor(200, 399), QColor(255, 255, 255)) << "the curves end at the last generation";
}

TEST_F(PictureTest, ALongGraphHasThePixelsOfEveryVertex)
{
    minebots::detail::World World(Settings, 1);
    TController& Controller = World.Controller;
    // More generations than columns, values that jump about within a column and between columns.
    for (const int32_t Generations : {399, 401, 1234, 20000}) {
        EditState(Controller, [Generations](TControllerState& State) {
            State.BestHistory.clear();
            State.AverageHistory.clear();
            for (int32_t k = 0; k < Generations; ++k) {
                State.BestHistory.push_back(std::fmod(k * 0.618034, 1.0));
                State.AverageHistory.push_back(std::fmod(k * 0.414214, 0.5) + (k % 97 == 0 ? 0.5 : 0));
            }
            State.Generations = Generations;
        });
        QImage Expected = RenderPicture(Controller, minebots::View::Field, 400, 400);
        Expected.fill(Qt::white);
        {
            QPainter Painter(&Expected);
            TQtCanvas Canvas(Painter);
            const double Step = 400.0 / (Generations + 1);
            for (const auto& [Color, History] :
                {std::pair{Red, &Controller.GetBestHistory()}, {Blue, &Controller.GetAverageHistory()}}) {
                Canvas.SetPenColor(Color);
                Canvas.MoveTo(0, 399);
                double X = 0;
                for (const double Value : History->Values()) {
                    // With a best fitness of 0 the scale is 200 pixels a point of fitness.
                    Canvas.LineTo(static_cast<int>(std::nearbyint(X)), static_cast<int>(std::nearbyint(400 - Value * 200)) - 1);
                    X = X + Step;
                }
            }
        }
        const QRect BelowTheTexts(0, 60, 400, 340);
        EXPECT_EQ(RenderPicture(Controller, minebots::View::Graph, 400, 400).copy(BelowTheTexts), Expected.copy(BelowTheTexts))
            << Generations;
    }
}

// The window paints a world of the interface: the same pixels as the controller's own drawing, at any size.
TEST_F(PictureTest, AWorldOfTheInterfacePaintsAsItsController)
{
    Settings.iNumTicks = 20;
    minebots::detail::World Inner(Settings, 1);
    minebots::World Outer(minebots::Settings().With("iNumTicks", 20), 1);
    for (int Frame = 0; Frame < 3 * 21 + 5; ++Frame)
        Inner.Controller.Update();
    Outer.Step(3 * 21 + 5);
    for (const int Size : {400, 720})
        for (const minebots::View Shown : {minebots::View::Field, minebots::View::Graph})
            EXPECT_EQ(RenderPicture(Outer, Shown, Size, Size), RenderPicture(Inner.Controller, Shown, Size, Size)) << Size;
}
