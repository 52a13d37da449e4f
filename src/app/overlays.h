#pragma once

#include <QPainter>

#include <optional>
#include <span>
#include <string>

// A key of the window and what it does, as the help shows it.
struct TKeyHelp {
    const char* Keys;
    const char* Action;
};

inline constexpr TKeyHelp KeyHelp[] = {
    {"Space", "pause or resume"},
    {"Right arrow", "one frame, while paused"},
    {"+  -", "speed: 1, 2, 4 ... 64 frames a shown frame"},
    {"F", "fast mode: the fitness graph, full speed"},
    {"I", "inspector: the network of a sweeper"},
    {"Click", "choose the sweeper to inspect"},
    {"H  F1", "this help"},
};

inline constexpr const char* StartHint = "Press H for the keys";

// What the window draws over the picture; the picture itself stays as the controller drew it.
struct TOverlays {
    std::string Status;
    double HintOpacity = 0;
    bool Help = false;
    std::optional<QPointF> Ring; // the selected sweeper, while the inspector is open
};

// The status sits in the top right corner, clear of the picture's texts on the left.
void PaintOverlays(QPainter& Painter, const TOverlays& Overlays, QSize Field);
