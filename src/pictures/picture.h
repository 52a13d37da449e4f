#pragma once

#include <QImage>

#include "core/simulation/drawing.h"

// The controller's picture on a white background, as the window shows it: the field scaled to the picture's size.
void PaintPicture(const TController& Controller, TView View, QImage& Picture);
QImage RenderPicture(const TController& Controller, TView View, int Width, int Height);
