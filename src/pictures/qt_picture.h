#pragma once

#include <QImage>
#include <filesystem>

#include "core/simulation/drawing.h"
#include "minebots/world.h"

// The picture on a white background, as the window shows it: the field scaled to the picture's size.
void PaintPicture(const minebots::World& World, minebots::View View, QImage& Picture);
QImage RenderPicture(const minebots::World& World, minebots::View View, int Width, int Height);
// The same of a controller, whose state a test may set as no run would.
void PaintPicture(const TController& Controller, minebots::View View, QImage& Picture);
QImage RenderPicture(const TController& Controller, minebots::View View, int Width, int Height);

// Writes Image as a PNG file, whole or not at all; raises a write error naming Path.
void WriteImagePng(const QImage& Image, const std::filesystem::path& Path);
