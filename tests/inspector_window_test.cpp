// The inspector beside the window, on the offscreen platform.
#include <QChartView>
#include <QElapsedTimer>
#include <QLabel>
#include <QLayout>
#include <QLineSeries>
#include <QPushButton>
#include <QScreen>
#include <QTest>

#include <cmath>
#include <tuple>

#include "inspector/selection.h"
#include "window_support.h"

namespace {

// Sends keys and clicks to a main window, then compares what the inspector shows with the world
// that the window runs. The window makes its inspector at the first press of i, so the tests press
// it before they read the pointer. The world is the reference for the leader, the activations and
// the histories, and these are compared exactly, with no tolerance. Three tests do without the
// main window: two build the inspector straight on a world, for its redraw bound and its layout,
// and one checks the placement arithmetic on plain rectangles.
class InspectorWindowTest : public TWindowTest {
protected:
    static QPointF PlaceOf(const minebots::World& World, size_t Sweeper)
    {
        return {World.PositionsX()[Sweeper], World.PositionsY()[Sweeper]};
    }

    // A sweeper other than the first with no other within Room pixels, so that a click on it
    // can mean no other, and the ring of the first leader is not near it; away from the status and the hint.
    static int32_t LoneSweeper(const minebots::World& World, double Room)
    {
        // The search starts at 1 because sweeper 0 is never a wanted answer. With Room 45 it takes
        // only places with x from 45 to 355 and y from 45 to 305.
        for (size_t i = 1; i < World.SweeperCount(); ++i) {
            const QPointF Position = PlaceOf(World, i);
            if (Position.x() < Room || Position.y() < Room || Position.x() > 400 - Room
                || Position.y() > 350 - Room) // clear of the texts
                continue;
            bool Alone = true;
            for (size_t Other = 0; Other < World.SweeperCount(); ++Other) {
                const QPointF Between = PlaceOf(World, Other) - Position;
                // The sweeper itself is let through by index, as its distance to itself is 0 and
                // would fail the test. Another one at exactly Room pixels counts as too near.
                Alone = Alone && (Other == i || std::sqrt(QPointF::dotProduct(Between, Between)) > Room);
            }
            if (Alone)
                return static_cast<int32_t>(i);
        }
        // The caller must check for -1 before it casts the result to size_t.
        return -1;
    }
};

}

TEST_F(InspectorWindowTest, IOpensItBesideTheWindowAndClosesIt)
{
    TMainWindow Window(NewWorld(), Reporter);
    EXPECT_EQ(Window.Inspector(), nullptr);
    Window.show();
    QTest::keyClicks(&Window, "i");
    ASSERT_NE(Window.Inspector(), nullptr);
    // The pointer stays in use after the inspector is hidden and after the window is closed, so
    // both may only hide it, not delete it.
    const TInspectorWindow* Inspector = Window.Inspector();
    EXPECT_TRUE(Inspector->isVisible());
    EXPECT_EQ(Inspector->size(), TInspectorWindow::DefaultSize);
    // Only an overlap with the screen is asked for here, not that the whole frame fits.
    EXPECT_TRUE(Inspector->screen()->availableGeometry().intersects(Inspector->frameGeometry()));
    // The capital letter is sent with Shift, so the key has to work in either case.
    QTest::keyClicks(&Window, "I");
    EXPECT_FALSE(Inspector->isVisible());
    QTest::keyClicks(&Window, "i");
    EXPECT_TRUE(Inspector->isVisible());
    // Opening again shows the same object; a new one would leave the pointer above stale.
    EXPECT_EQ(Window.Inspector(), Inspector);
    Window.close();
    EXPECT_FALSE(Inspector->isVisible()) << "it closes with the window";
}

TEST_F(InspectorWindowTest, ItFollowsTheLeaderWithTheActivationsOfEveryFrame)
{
    TMainWindow Window(NewWorld(), Reporter);
    QTest::keyClicks(&Window, "+++i");
    const minebots::World& World = Window.GetWorld();
    RunWindowUntil(Window, [&] { return World.Frame() > 20; });
    const TInspectorWindow& Inspector = *Window.Inspector();
    EXPECT_TRUE(Inspector.FollowsTheLeader());
    // The run has stopped by now, so these comparisons hold only if the inspector was brought up
    // to date for the last frame that ran.
    EXPECT_EQ(Inspector.Selected(), LeaderOf(World));
    EXPECT_EQ(Inspector.NetworkView().Activations(), World.Activations(static_cast<size_t>(LeaderOf(World))));
    EXPECT_TRUE(Reporter.Messages.empty());
}

TEST_F(InspectorWindowTest, AClickChoosesTheNearestSweeperAndARingMarksIt)
{
    TMainWindow Window(NewWorld(), Reporter);
    const minebots::World& World = Window.GetWorld();
    // The click below lands less than 6 pixels from the chosen sweeper, counting the fraction cut
    // off by the casts. With 45 pixels of room, every other sweeper is more than 39 pixels from
    // the click.
    const int32_t Lone = LoneSweeper(World, 45);
    ASSERT_GE(Lone, 0);
    const QPointF Position = PlaceOf(World, static_cast<size_t>(Lone));
    const QPoint Click(static_cast<int>(Position.x()) + 4, static_cast<int>(Position.y()) - 3);

    QTest::mouseClick(&Window, Qt::LeftButton, {}, Click);
    EXPECT_EQ(Window.Inspector(), nullptr) << "a click without the inspector chooses nothing";
    QTest::keyClicks(&Window, "i");
    // The square reaches 20 pixels left and up of the click and 19 right and down. The margins of
    // LoneSweeper keep it inside the picture.
    const QRect AroundIt(Click - QPoint(20, 20), QSize(40, 40));
    // The grab paints the backbuffer too, so it comes first.
    QImage Screen = Window.grab().toImage();
    EXPECT_EQ(Screen.copy(AroundIt), Window.GetBackbuffer().copy(AroundIt)) << "no ring on the leader here";
    QTest::mouseClick(&Window, Qt::LeftButton, {}, Click);
    const TInspectorWindow& Inspector = *Window.Inspector();
    EXPECT_EQ(Inspector.Selected(), Lone);
    EXPECT_FALSE(Inspector.FollowsTheLeader());
    EXPECT_EQ(Inspector.NetworkView().Activations(), World.Activations(static_cast<size_t>(Lone)));
    Screen = Window.grab().toImage();
    // The ring is drawn on the window only and not into the backbuffer, so a difference between
    // the two inside the square shows it.
    EXPECT_NE(Screen.copy(AroundIt), Window.GetBackbuffer().copy(AroundIt)) << "the ring";

    // The button is found by its type alone, so this relies on the first push button in the
    // inspector being the one that returns to the leader.
    QTest::mouseClick(Inspector.findChild<QPushButton*>(), Qt::LeftButton);
    EXPECT_TRUE(Inspector.FollowsTheLeader());
    EXPECT_EQ(Inspector.Selected(), LeaderOf(World));
    QTest::keyClicks(&Window, "f");
    QTest::mouseClick(&Window, Qt::LeftButton, {}, Click);
    EXPECT_TRUE(Inspector.FollowsTheLeader()) << "no sweepers to click on in fast mode";
}

TEST_F(InspectorWindowTest, TheChartHoldsBestAndAverageOfEveryGeneration)
{
    // Short generations of 20 ticks let the run pass several of them quickly.
    Set("iNumTicks", 20);
    TMainWindow Window(NewWorld(), Reporter);
    // The order of the keys matters little to the world, but both are needed: i makes the
    // inspector whose chart is read below, and f starts fast mode.
    QTest::keyClicks(&Window, "if");
    const minebots::World& World = Window.GetWorld();
    int32_t TicksInFastMode = 0;
    // Fast mode shows the inspector a few times a second; the field shows it at every frame.
    RunWindowThrough(Window,
        {{.Condition = [&] { return World.Generation() > 3; },
             .Action =
                 [&] {
                     QTest::keyClicks(&Window, "f");
                     TicksInFastMode = World.Frame();
                 }},
            {.Condition = [&] { return World.Frame() != TicksInFastMode; }}});
    const QList<QAbstractSeries*> Series = Window.Inspector()->ChartView().chart()->series();
    ASSERT_EQ(Series.size(), 2);
    for (const auto& [One, History, Name] :
        {std::tuple{Series[0], World.BestHistory(), "best"}, {Series[1], World.AverageHistory(), "average"}}) {
        const auto* Line = qobject_cast<QLineSeries*>(One);
        ASSERT_NE(Line, nullptr);
        EXPECT_EQ(Line->name(), Name);
        // A point stands for each finished generation, and the running one has none. Points count
        // from 1, so the first history entry lies at x = 1.
        ASSERT_EQ(Line->count(), World.Generation()) << Name;
        for (int k = 0; k < Line->count(); ++k)
            EXPECT_EQ(Line->at(k), QPointF(k + 1, History[static_cast<size_t>(k)])) << Name << " " << k;
    }
}

// Fast mode asks after every generation; the inspector shows a frame again only once its bound has
// passed, and at once outside fast mode.
TEST_F(InspectorWindowTest, FastModeShowsItNoMoreOftenThanItsBound)
{
    const minebots::World World = NewWorld();
    QElapsedTimer Running;
    // The clock starts before the constructor shows the first frame. Started later, it could read
    // less than the bound although the bound was kept.
    Running.start();
    TInspectorWindow Inspector(World); // shows the first frame
    const int64_t First = Inspector.FramesShown();
    Inspector.ShowFrame(true);
    EXPECT_EQ(Inspector.FramesShown(), First);
    // The loop has no time limit of its own: it ends only when the inspector shows a second frame.
    while (Inspector.FramesShown() == First)
        Inspector.ShowFrame(true);
    EXPECT_GE(Running.elapsed(), TInspectorWindow::FastModeMilliseconds);
    Inspector.ShowFrame(false);
    // One more frame came from the loop and one from the call with false, which is shown although
    // the last frame is only just past.
    EXPECT_EQ(Inspector.FramesShown(), First + 2);
}

TEST_F(InspectorWindowTest, ItShowsTheSeedAndTheSettings)
{
    TMainWindow Window(NewWorld(987654321), Reporter);
    QTest::keyClicks(&Window, "i");
    // The texts of all labels are joined, so the test does not depend on which label holds which
    // setting.
    QString Texts;
    for (const QLabel* Label : Window.Inspector()->findChildren<QLabel*>())
        Texts += Label->text();
    EXPECT_TRUE(Texts.contains("<b>Seed</b> 987654321")) << Texts.toStdString();
    EXPECT_TRUE(Texts.contains("<td>iNumTicks</td><td align=right>2000</td>")) << Texts.toStdString();
    EXPECT_TRUE(Texts.contains("<td>dMutationRate</td><td align=right>0.1</td>")) << Texts.toStdString();
}

TEST(InspectorPlacementTest, BesideTheWindowWhereThereIsRoomElseMovedOntoTheScreen)
{
    const QRect Main(192, 107, 400, 430);
    const QRect Screen(0, 0, 1366, 768);
    // The outer size adds 30 pixels of height to the default for the window's frame.
    const QSize Outer = TInspectorWindow::DefaultSize + QSize(0, 30);
    const QPoint AtDefault = PlaceBeside(Main, Outer, Screen);
    EXPECT_TRUE(Screen.contains(QRect(AtDefault, Outer))) << "the default size fits a screen of 1366 x 768";
    EXPECT_FALSE(Main.intersects(QRect(AtDefault, Outer))) << "beside the main window, not over it";
    // QRect::right() is the last column inside, 192 + 400 - 1 = 591, so the inspector starts at
    // 601.
    EXPECT_EQ(AtDefault.x(), Main.right() + 10);
    // A width of 900 gives x = 1366 - 900 = 466, which covers part of the main window: staying on
    // the screen comes first. A height of 700 gives y = 768 - 700 = 68. In the last case both
    // differences are -100 and are held at 0.
    const std::tuple<QRect, QSize, QPoint> Cases[] = {
        {Screen, {300, 200}, {601, 107}},       // room enough
        {Screen, {900, 200}, {466, 107}},       // too wide: moved left
        {Screen, {300, 700}, {601, 68}},        // too tall: moved up
        {{0, 0, 800, 600}, {900, 700}, {0, 0}}, // larger than the screen: at its top left
    };
    for (const auto& [Room, Size, Expected] : Cases)
        EXPECT_EQ(PlaceBeside(Main, Size, Room), Expected) << Size.width() << " x " << Size.height();
}

TEST_F(InspectorWindowTest, LaysOutWithoutOverlapAtEverySizeItAllows)
{
    const minebots::World World = NewWorld();
    TInspectorWindow Inspector(World);
    // Children of a hidden window are not visible, and the loop below would then collect no parts.
    Inspector.show();
    for (const QSize Size : {Inspector.minimumSize(), TInspectorWindow::DefaultSize, QSize(1300, 740)}) {
        Inspector.resize(Size);
        // The layout is applied at once, since no event loop runs here to do it before the
        // geometries are read.
        Inspector.layout()->activate();
        const QSize Given = Inspector.size();
        EXPECT_GE(Given.width(), Size.width());
        std::vector<const QWidget*> Parts;
        // Only direct children are compared, as a nested widget lies within its parent and would
        // count as an overlap. Children that are no widgets, such as the layout, have no place of
        // their own.
        for (const QObject* Child : Inspector.children())
            if (Child->isWidgetType() && static_cast<const QWidget*>(Child)->isVisible())
                Parts.push_back(static_cast<const QWidget*>(Child));
        // With too few parts the checks below would pass without having compared anything.
        ASSERT_GE(Parts.size(), 4u);
        for (size_t i = 0; i < Parts.size(); ++i) {
            EXPECT_TRUE(Inspector.rect().contains(Parts[i]->geometry()))
                << i << " at " << Given.width() << " x " << Given.height();
            EXPECT_GE(Parts[i]->width(), Parts[i]->minimumSizeHint().width()) << i;
            EXPECT_GE(Parts[i]->height(), Parts[i]->minimumSizeHint().height()) << i;
            // Starting at i + 1 takes each pair once and no part with itself. Parts that merely
            // touch do not intersect.
            for (size_t j = i + 1; j < Parts.size(); ++j)
                EXPECT_FALSE(Parts[i]->geometry().intersects(Parts[j]->geometry()))
                    << i << " and " << j << " at " << Given.width();
        }
    }
}
