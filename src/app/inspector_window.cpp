#include "app/inspector_window.h"

#include <QChartView>
#include <QCloseEvent>
#include <QHBoxLayout>
#include <QScreen>
#include <QScrollArea>
#include <QTabWidget>
#include <QVBoxLayout>

#include <span>
#include <sstream>
#include <string>
#include <utility>
#include <vector>

#include "app/main_window.h"
#include "charts/fitness_chart.h"
#include "inspector/selection.h"

namespace {

std::vector<TFitnessLine> FitnessLines(const minebots::World& World)
{
    const auto Values = [](std::span<const double> History) { return std::vector<double>(History.begin(), History.end()); };
    return {{"best", Qt::red, Values(World.BestHistory()), {}, Qt::SolidLine},
        {"average", Qt::blue, Values(World.AverageHistory()), {}, Qt::SolidLine}};
}

constexpr const char* ChartTitle = "Fitness per generation";

// A setting's value as the settings file holds it.
std::string ValueText(const minebots::Settings& Values, const std::string& Key)
{
    return minebots::Settings::IsInteger(Key) ? std::to_string(Values.GetInteger(Key)) : minebots::NumberText(Values.Get(Key));
}

QString RunText(const minebots::World& World)
{
    std::ostringstream Text;
    Text << "<b>Seed</b> " << World.Seed() << "<br><b>Settings</b><table>";
    const std::vector<std::string> Keys = minebots::Settings::Keys();
    const size_t Columns = 3;
    const size_t Rows = (Keys.size() + Columns - 1) / Columns;
    for (size_t Row = 0; Row < Rows; ++Row) {
        Text << "<tr>";
        for (size_t Key = Row; Key < Keys.size(); Key += Rows) {
            Text << "<td>" << Keys[Key] << "</td><td align=right>" << ValueText(World.GetSettings(), Keys[Key])
                 << "</td><td width=16></td>";
        }
        Text << "</tr>";
    }
    Text << "</table>";
    return QString::fromStdString(Text.str());
}

}

TInspectorWindow::TInspectorWindow(const minebots::World& World)
    : FWorld(World),
      FNetwork(new TNetworkView),
      FSweeper(new QLabel),
      FFollow(new QPushButton("Follow the leader")),
      FChart(new QChartView(MakeFitnessChart(ChartTitle, FitnessLines(World)).release()))
{
    setWindowTitle(QString(WindowTitle) + " \u00b7 inspector");
    // Closing the main window ends the program, whether this one is open or not.
    setAttribute(Qt::WA_QuitOnClose, false);
    auto* Layout = new QVBoxLayout(this);
    Layout->addWidget(FNetwork, 3);
    auto* Sweeper = new QHBoxLayout;
    // Unwrapped, the text keeps its height at every width the window allows.
    FSweeper->setWordWrap(false);
    Sweeper->addWidget(FSweeper, 1);
    Sweeper->addWidget(FFollow, 0, Qt::AlignTop);
    Layout->addLayout(Sweeper);
    FChart->setRenderHint(QPainter::Antialiasing);
    // Tall enough for the whole title of the fitness axis.
    FChart->setMinimumSize(360, 260);
    auto* Run = new QLabel(RunText(World));
    Run->setTextInteractionFlags(Qt::TextSelectableByMouse);
    Run->setAlignment(Qt::AlignLeft | Qt::AlignTop);
    auto* RunArea = new QScrollArea;
    RunArea->setWidget(Run);
    RunArea->setFrameShape(QFrame::NoFrame);
    // The chart and the settings take turns: together they would not fit a small screen.
    auto* Pages = new QTabWidget;
    Pages->addTab(FChart, "Fitness");
    Pages->addTab(RunArea, "Seed and settings");
    Layout->addWidget(Pages, 5);
    connect(FFollow, &QPushButton::clicked, this, &TInspectorWindow::FollowLeader);
    resize(DefaultSize);
    ShowFrame();
}

QPoint PlaceBeside(const QRect& MainFrame, QSize Outer, const QRect& Room)
{
    const QPoint Beside = MainFrame.topRight() + QPoint(10, 0);
    return {std::max(Room.left(), std::min(Beside.x(), Room.right() + 1 - Outer.width())),
        std::max(Room.top(), std::min(Beside.y(), Room.bottom() + 1 - Outer.height()))};
}

void TInspectorWindow::ShowBeside(const QRect& MainFrame)
{
    show();
    // The frame is known once shown; a title bar is assumed until the window system has added it.
    const QRect Outer = frameGeometry() == geometry() ? geometry().adjusted(0, -30, 0, 0) : frameGeometry();
    if (const QScreen* Shown = screen())
        move(PlaceBeside(MainFrame, Outer.size(), Shown->availableGeometry()));
}

int32_t TInspectorWindow::Selected() const
{
    return FChosen ? *FChosen : LeaderOf(FWorld);
}

void TInspectorWindow::Select(int32_t Sweeper)
{
    FChosen = Sweeper;
    ShowFrame();
}

void TInspectorWindow::FollowLeader()
{
    FChosen.reset();
    ShowFrame();
}

void TInspectorWindow::ShowFrame(bool FastMode)
{
    // Fast mode would ask after every generation, and the chart takes longer the longer the run.
    if (FastMode && FShown.isValid() && FShown.elapsed() < FastModeMilliseconds)
        return;
    FShown.start();
    ++FFramesShown;
    const int32_t Index = Selected();
    const auto Sweeper = static_cast<size_t>(Index);
    std::ostringstream Text;
    Text << "<b>Sweeper " << Index << "</b> "
         << (FChosen ? "chosen by a click" : "the leader; a click on the field chooses another") << "<br>fitness "
         << minebots::NumberText(FWorld.Fitness()[Sweeper]) << ", rank " << FitnessRank(FWorld, Index) << " of "
         << FWorld.SweeperCount() << " in the running generation<br>position " << std::lround(FWorld.PositionsX()[Sweeper])
         << ", " << std::lround(FWorld.PositionsY()[Sweeper]);
    minebots::Network Network = FWorld.SweeperNetwork(Sweeper);
    try {
        FNetwork->Show(Network, FWorld.Activations(Sweeper));
    } catch (const std::exception& Error) {
        // The field's own error, if any, is reported by the main window.
        FNetwork->Show(std::move(Network), {});
        Text << "<br>no activations: " << Error.what();
    }
    // A new text lays the window out anew: only when it says something new.
    const QString Shown = QString::fromStdString(Text.str());
    if (Shown != FSweeper->text())
        FSweeper->setText(Shown);
    FFollow->setEnabled(FChosen.has_value());
    if (FWorld.Generation() != FChartedGenerations)
        ShowChart();
}

void TInspectorWindow::ShowChart()
{
    FChartedGenerations = FWorld.Generation();
    ShowFitnessLines(*FChart->chart(), ChartTitle, FitnessLines(FWorld));
}

void TInspectorWindow::closeEvent(QCloseEvent* Event)
{
    Event->accept();
    if (OnClosed)
        OnClosed();
}
