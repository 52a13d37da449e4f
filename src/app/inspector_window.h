#pragma once

#include <QElapsedTimer>
#include <QLabel>
#include <QPushButton>
#include <QWidget>

#include <cstdint>
#include <functional>
#include <optional>

#include "app/network_view.h"
#include "minebots/world.h"

class QChartView;

// Where a window of Outer size (its frame included) goes: to the right of MainFrame, moved as
// little as it takes to lie within Room, the screen's available area; to its top left when larger.
QPoint PlaceBeside(const QRect& MainFrame, QSize Outer, const QRect& Room);

// The second window: the network of one sweeper, live, with its fitness, place and rank,
// the fitness chart of the run, and the run's seed and settings. It follows the leader of
// the running generation until a sweeper is chosen.
class TInspectorWindow : public QWidget {
public:
    // World must outlive the window.
    explicit TInspectorWindow(const minebots::World& World);

    // Its size when first shown: it fits a screen of 1366 x 768, beside a main window of the field's size.
    static constexpr QSize DefaultSize{540, 660};

    // Shows the world as it is now, in fast mode at most once in FastModeMilliseconds; the chart
    // changes only when a generation has ended.
    void ShowFrame(bool FastMode = false);
    static constexpr qint64 FastModeMilliseconds = 250;
    // The frames shown so far.
    int64_t FramesShown() const { return FFramesShown; }
    // Shows the window where PlaceBeside puts it on its screen.
    void ShowBeside(const QRect& MainFrame);
    void Select(int32_t Sweeper);
    void FollowLeader();
    int32_t Selected() const;
    bool FollowsTheLeader() const { return !FChosen; }

    const TNetworkView& NetworkView() const { return *FNetwork; }
    const QChartView& ChartView() const { return *FChart; }
    // Called when the window is closed, by its close button or by the program.
    std::function<void()> OnClosed;

protected:
    void closeEvent(QCloseEvent* Event) override;

private:
    void ShowChart();

    const minebots::World& FWorld;
    std::optional<int32_t> FChosen;
    int FChartedGenerations = -1;
    QElapsedTimer FShown;
    int64_t FFramesShown = 0;
    TNetworkView* FNetwork;
    QLabel* FSweeper;
    QPushButton* FFollow;
    QChartView* FChart;
};
