#pragma once

#include <QElapsedTimer>
#include <QLabel>
#include <QPushButton>
#include <QWidget>

#include <cstdint>
#include <functional>
#include <optional>

#include "app/network_view.h"
#include "core/simulation/world.h"

class QChartView;

// The second window: the network of one sweeper, live, with its fitness, place and rank,
// the fitness chart of the run, and the run's seed and settings. It follows the leader of
// the running generation until a sweeper is chosen.
class TInspectorWindow : public QWidget {
public:
    // World must outlive the window.
    explicit TInspectorWindow(const TWorld& World);

    // Shows the world as it is now, in fast mode at most four times a second; the chart changes
    // only when a generation has ended.
    void ShowFrame(bool FastMode = false);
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

    const TWorld& FWorld;
    std::optional<int32_t> FChosen;
    int FChartedGenerations = -1;
    QElapsedTimer FShown;
    TNetworkView* FNetwork;
    QLabel* FSweeper;
    QPushButton* FFollow;
    QChartView* FChart;
};
