#pragma once

#include "core/foundation/vector.h"
#include "core/simulation/controller.h"

// The first generation of a run bred from one network: genome 0 takes its weights as they are, and
// every further genome, in order, a copy mutated by the genetic algorithm (for each weight in flat
// order a draw that decides whether it mutates, and if so a second draw for the perturbation); every
// sweeper's network takes its genome's weights. For a controller that has not run a frame yet, with
// Weights of its network's length.
void StartFromNetwork(TController& Controller, const TVector& Weights);

// Every genome and sweeper takes the network's weights, and the controller stops breeding: the
// network plays round after round. No draw is made.
void WatchNetwork(TController& Controller, const TVector& Weights);
