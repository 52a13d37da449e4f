#pragma once

// The simulation's transcendental functions, made of IEEE-754 basic operations only: the same
// bits on every CPU, in every lane width of the frame kernels and in the browser build.
// docs/deterministic-math.md gives every step; largest errors 0.52 ulp (exp, measured) and 0.84 ulp (sin, cos, derived).
double DeterministicExp(double X);
double DeterministicSin(double X);
double DeterministicCos(double X);
// Both at once, with the same bits as the two calls.
void DeterministicSinCos(double X, double& Sin, double& Cos);
