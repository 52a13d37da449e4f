/*
 * Fixes five named colours at compile time, components in red, green, blue order.
 */
#pragma once

#include "minebots/canvas.h"

inline constexpr minebots::Color Green{0, 128, 0};
inline constexpr minebots::Color Red{255, 0, 0};
inline constexpr minebots::Color Black{0, 0, 0};
inline constexpr minebots::Color Blue{0, 0, 255};
inline constexpr minebots::Color White{255, 255, 255};
