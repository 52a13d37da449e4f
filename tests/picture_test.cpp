// The picture as the window and the PNG files show it.
#include <QColor>
#include <QImage>

#include "core/simulation/world.h"
#include "pictures/picture.h"
#include "support.h"

class PictureTest : public TSeededTest {};

TEST_F(PictureTest, TheGraphsBaselineAndItsValuesOfZeroAreOnThePicture)
{
    TWorld World(Settings, 1);
    TController& Controller = World.Controller;
    Controller.Generations = 2;
    for (int i = 0; i < 2; ++i) {
        Controller.BestHistory.Add(0);
        Controller.AverageHistory.Add(0);
    }
    const QImage Picture = RenderPicture(Controller, TView::Graph, 400, 400);
    ASSERT_EQ(Picture.height(), 400);
    // Both curves run along the last row from x = 0 to 400 / 3; the average, drawn last, covers the best.
    for (int X = 1; X < 130; ++X)
        EXPECT_EQ(Picture.pixelColor(X, 399), QColor(0, 0, 255)) << X;
    EXPECT_EQ(Picture.pixelColor(200, 399), QColor(255, 255, 255)) << "the curves end at the last generation";
}
