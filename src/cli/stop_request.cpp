/*
 * Turns SIGINT and SIGTERM into a number that running loops can poll: the handler stores the
 * signal, and the getter returns it, 0 until one has come.
 */
#include "cli/stop_request.h"

#include <signal.h>

#include <atomic>

#include "cli/command_line.h"

namespace {

std::atomic<int> RequestedBy = 0;
static_assert(std::atomic<int>::is_always_lock_free, "read and written in a signal handler");

void RequestStop(int Signal)
{
    // When both kinds arrive, the one stored last is the one reported.
    RequestedBy.store(Signal);
}

}

void StopOnSignals()
{
    struct sigaction Action {};
    Action.sa_handler = &RequestStop;
    // Interrupted calls resume, so no read or write sees EINTR; the handler runs once per signal kind.
    Action.sa_flags = SA_RESTART | SA_RESETHAND;
    sigemptyset(&Action.sa_mask);
    for (const int Signal : {SIGINT, SIGTERM})
        sigaction(Signal, &Action, nullptr);
}

int StopSignal()
{
    return RequestedBy.load(std::memory_order_relaxed);
}

std::string SignalName(int Signal)
{
    return Signal == SIGINT ? "SIGINT" : Signal == SIGTERM ? "SIGTERM" : "signal " + std::to_string(Signal);
}

int StopStatus(int Signal)
{
    // Everything but SIGINT gives 143, even 0, so ask only after a stop.
    return Signal == SIGINT ? ExitStatus::Interrupted : ExitStatus::Terminated;
}
