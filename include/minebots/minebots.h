#pragma once

// Minebots: minesweepers steered by neural networks, bred by a genetic algorithm.
// The whole public interface; nothing else of the library is meant to be included.
#include "minebots/batch.h"
#include "minebots/batch_run.h"
#include "minebots/canvas.h"
#include "minebots/errors.h"
#include "minebots/keeping.h"
#include "minebots/live_recording.h"
#include "minebots/picture.h"
#include "minebots/runs.h"
#include "minebots/settings.h"
#include "minebots/steered_worlds.h"
#include "minebots/world.h"
