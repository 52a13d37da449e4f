/*
 * Runs the frame kernels' lane templates with a single double as the lane, so one value takes the
 * same steps as many.
 */
#include "core/math/deterministic_math.h"

#include "core/math/lane_math.h"

double DeterministicExp(double X)
{
    return lane_math::Exp(X);
}

double DeterministicSin(double X)
{
    double Sin;
    double Cos;
    lane_math::SinCos(X, Sin, Cos);
    return Sin;
}

double DeterministicCos(double X)
{
    double Sin;
    double Cos;
    lane_math::SinCos(X, Sin, Cos);
    return Cos;
}

void DeterministicSinCos(double X, double& Sin, double& Cos)
{
    lane_math::SinCos(X, Sin, Cos);
}
