/*
 * Allows a checkpoint while the time spent plus one average checkpoint fits the share.
 */
#include "io/experiments/checkpoint_pace.h"

bool TCheckpointPace::Due(double Spent) const
{
    if (FSaved == 0)
        return true;
    const double Elapsed = std::chrono::duration<double>(FClock() - FStarted).count();
    return Spent + Spent / FSaved <= Share * Elapsed;
}
