#pragma once

#include "io/checkpoint/checkpoint_snapshot.h"

// Sets up a state that no run reaches: Edit changes a copy of the controller's state, which the
// controller then takes whole, every sweeper's network its genome's weights.
template <typename TEdit> void EditState(TController& Controller, TEdit&& Edit)
{
    TControllerState State = StateOf(Controller, THistory::Whole);
    Edit(State);
    Controller.Restore(State);
}
