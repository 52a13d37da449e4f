#pragma once

#include <QImage>

#include <vector>

#include "io/experiments/summary.h"

// The batch summary as a picture: one colour per configuration, the mean best fitness (solid)
// and the mean average fitness (dashed), each in a band of ± one standard deviation. Up to three
// configurations share one chart; from four on each has a panel of its own, all on one scale,
// with one legend above them.
QImage RenderSummaryChart(const minebots::detail::BatchPlan& Plan, const std::vector<TConfigurationSummary>& Summary);
