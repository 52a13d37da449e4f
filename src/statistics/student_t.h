#pragma once

#include <cstddef>
#include <optional>
#include <span>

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

// The two-sided p-value of the paired t-test that A[i] - B[i] has mean 0, for values that pair up,
// such as runs that met the same fields: Student's t of the differences on Count - 1 degrees of
// freedom. None for fewer than two pairs, or differences without spread.
std::optional<double> PairedPValue(std::span<const double> A, std::span<const double> B);
