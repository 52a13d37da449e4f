/*
 * Computes confidence intervals and two-sided p-values with Student's t distribution from Boost.
 * Each function first sorts out samples that are too small or have no spread, which would
 * otherwise lead to a division by zero or to no degrees of freedom.
 */
#include "statistics/student_t.h"

#include <boost/math/distributions/students_t.hpp>
#include <cmath>
#include <stdexcept>

TInterval ConfidenceInterval95(const TSample& Sample)
{
    if (Sample.Count < 2 || Sample.Sd == 0)
        return {Sample.Mean, Sample.Mean};
    const boost::math::students_t Distribution(static_cast<double>(Sample.Count - 1));
    // The 0.975 quantile leaves 2.5 % on each side. Mean 10, Sd 2 and Count 4 give about 3.18 * 2
    // / 2, so the interval is roughly 6.82 to 13.18.
    const double HalfWidth
        = boost::math::quantile(Distribution, 0.975) * Sample.Sd / std::sqrt(static_cast<double>(Sample.Count));
    return {Sample.Mean - HalfWidth, Sample.Mean + HalfWidth};
}

std::optional<double> WelchPValue(const TSample& A, const TSample& B)
{
    if (A.Count < 2 || B.Count < 2 || (A.Sd == 0 && B.Sd == 0))
        return std::nullopt;
    const double VarianceA = A.Sd * A.Sd / static_cast<double>(A.Count);
    const double VarianceB = B.Sd * B.Sd / static_cast<double>(B.Count);
    const double Sum = VarianceA + VarianceB;
    // If only A has spread, this comes to A.Count - 1.
    const double Freedom = Sum * Sum
        / (VarianceA * VarianceA / static_cast<double>(A.Count - 1) + VarianceB * VarianceB / static_cast<double>(B.Count - 1));
    const double T = std::abs(A.Mean - B.Mean) / std::sqrt(Sum);
    // The complement gives the upper tail directly, which keeps tiny p-values exact where 1 - cdf
    // would round to 0.
    return 2 * boost::math::cdf(boost::math::complement(boost::math::students_t(Freedom), T));
}

std::optional<double> PairedPValue(std::span<const double> A, std::span<const double> B)
{
    if (A.size() != B.size())
        throw std::invalid_argument("a paired test needs as many values on each side");
    const size_t Count = A.size();
    if (Count < 2)
        return std::nullopt;
    double Sum = 0;
    for (size_t i = 0; i < Count; ++i)
        Sum += A[i] - B[i];
    const double Mean = Sum / static_cast<double>(Count);
    double Squares = 0;
    for (size_t i = 0; i < Count; ++i)
        Squares += (A[i] - B[i] - Mean) * (A[i] - B[i] - Mean);
    if (Squares == 0)
        return std::nullopt;
    // Differences 1, 2, 3 have mean 2, Squares 2 and Sd 1, so T is about 3.46.
    const double Sd = std::sqrt(Squares / static_cast<double>(Count - 1));
    const double T = std::abs(Mean) / (Sd / std::sqrt(static_cast<double>(Count)));
    return 2 * boost::math::cdf(boost::math::complement(boost::math::students_t(static_cast<double>(Count - 1)), T));
}
