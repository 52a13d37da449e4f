#pragma once

#include <chrono>
#include <functional>

// Where a batch reads the time; a test gives it a clock of its own to drive.
using TSteadyClock = std::function<std::chrono::steady_clock::time_point()>;
