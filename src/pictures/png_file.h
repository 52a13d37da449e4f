#pragma once

#include <QImage>
#include <filesystem>

// Writes Image as a PNG file, whole or not at all; raises a write error naming Path.
void WritePngFile(const QImage& Image, const std::filesystem::path& Path);
