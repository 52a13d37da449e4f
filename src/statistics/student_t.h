#pragma once

#include <cstddef>
#include <optional>

// A sample of values by its mean, sample standard deviation (divided by Count - 1) and size.
struct TSample {
    double Mean = 0;
    double Sd = 0;
    size_t Count = 0;
};

struct TInterval {
    double Low = 0;
    double High = 0;
};

// The 95 % confidence interval of the sample's mean by Student's t; the mean alone for a sample of
// one value or without spread.
TInterval ConfidenceInterval95(const TSample& Sample);

// The two-sided p-value of Welch's t-test that A and B have the same mean; none when either holds one
// value, or neither has spread, where the test has no degrees of freedom.
std::optional<double> WelchPValue(const TSample& A, const TSample& B);
