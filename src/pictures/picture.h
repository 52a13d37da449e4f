#pragma once

#include <QImage>

class TController;

// The controller's picture on a white background, as the window shows it.
void PaintPicture(const TController& Controller, QImage& Picture);
QImage RenderPicture(const TController& Controller, int Width, int Height);
