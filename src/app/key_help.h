#pragma once

#include <string>

// A key of the window and what it does, as the help overlay and --help show it.
struct TKeyHelp {
    const char* Keys;
    const char* Action;
};

inline constexpr TKeyHelp KeyHelp[] = {
    {"Space", "pause or resume"},
    {"Right", "one frame, while paused"},
    {"+  -", "speed: 1, 2, 4 ... 64 frames a shown frame"},
    {"F", "fast mode: the fitness graph, full speed"},
    {"T", "trails"},
    {"L", "legend: what the colours mean"},
    {"I", "inspector: the network of a sweeper"},
    {"Click", "choose the sweeper to inspect"},
    {"R", "start again with a new seed"},
    {"Shift+R", "start again with the same seed"},
    {"Ctrl+S", "save a checkpoint of the run"},
    {"V", "record to minebots-SEED-GEN.gif, or stop"},
    {"F11", "full screen"},
    {"H  F1", "this help"},
};

// One line for each key: two blanks, the key, blanks up to the actions' column, what it does.
std::string KeyHelpText();
