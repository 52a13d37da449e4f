#pragma once

#include <QImage>

#include <vector>

#include "io/experiments/summary.h"

// The batch summary as a picture: one colour per configuration, the mean best fitness (solid)
// and the mean average fitness (dashed), each in a band of ± one standard deviation.
QImage RenderSummaryChart(const TBatchPlan& Plan, const std::vector<TConfigurationSummary>& Summary);
