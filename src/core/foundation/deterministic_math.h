#pragma once

// The simulation's transcendental functions. The C library picks its routines by CPU at run
// time, and their last bits differ; these give the same bits on every CPU and in every vector
// width of the frame kernels.
double DeterministicExp(double X);
double DeterministicSin(double X);
double DeterministicCos(double X);
