#pragma once

#include <QPainter>

#include <cstdint>
#include <optional>
#include <string>

inline constexpr const char* StartHint = "Press H for the keys";

// What the fitness graph's scale needs: the generations it shows and the best fitness, by which the
// graph sets its height.
struct TGraphScale {
    int32_t Generations = 0;
    double Best = 0;
};

// What the window draws over the picture, in field coordinates; the picture itself stays as the controller drew it.
struct TOverlays {
    std::string Status;   // "Running · speed 4×", "Stopped by an error"
    std::string Progress; // "frame 812 / 2000"
    double Fraction = 0;  // of the running generation, shown as a bar under the status
    std::string Error;    // the text of the error that stopped the run
    std::string Notice;   // news of a moment, as "started again, new seed 17"
    double HintOpacity = 0;
    bool Help = false;
    bool Legend = false;
    bool Graph = false;          // the legend of the fitness graph instead of the field's
    TGraphScale Scale;           // drawn with the graph's legend
    std::optional<QPointF> Ring; // the selected sweeper, while the inspector is open
};

// The status sits in the top right corner, clear of the picture's texts on the left.
void PaintOverlays(QPainter& Painter, const TOverlays& Overlays, QSize Field);
