#pragma once

#include <mutex>
#include <pybind11/pybind11.h>
#include <utility>

#include "minebots/world.h"

// A world of the module. Long calls run without the GIL; the lock keeps two Python threads from
// using one world at once.
struct TSharedWorld {
    explicit TSharedWorld(minebots::World Inner) : Simulation(std::move(Inner)) {}
    minebots::World Simulation;
    std::mutex Busy;
};

// Runs Work on the world without the GIL; Work touches no Python object.
template <typename TWork> decltype(auto) Freely(TSharedWorld& Shared, TWork&& Work)
{
    const pybind11::gil_scoped_release Free;
    const std::scoped_lock Lock(Shared.Busy);
    return std::forward<TWork>(Work)(Shared.Simulation);
}

// Runs Work on the world with the GIL held, for short reads. A world busy in another thread is
// waited for without the GIL, so that every other Python thread runs on meanwhile.
template <typename TWork> decltype(auto) Held(TSharedWorld& Shared, TWork&& Work)
{
    std::unique_lock Lock(Shared.Busy, std::try_to_lock);
    if (!Lock.owns_lock()) {
        const pybind11::gil_scoped_release Free;
        Lock.lock();
    }
    return std::forward<TWork>(Work)(Shared.Simulation);
}

// A getter of the world's member function, read under the lock.
template <auto Member> auto Getter()
{
    return [](TSharedWorld& Shared) {
        return Held(Shared, [](const minebots::World& Simulation) { return (Simulation.*Member)(); });
    };
}
