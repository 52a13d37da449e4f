/*
 * Gives the window's title as one constant for its includers.
 */
#pragma once

inline constexpr const char* WindowTitle = "Minebots v 1.0";
