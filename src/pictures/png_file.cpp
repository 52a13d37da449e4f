/*
 * Encodes the picture in memory first, so that a failed encoding raises before WriteWholeFile is
 * called and leaves the path untouched.
 */
#include "pictures/png_file.h"

#include <QBuffer>
#include <string_view>

#include "io/files/file_error.h"
#include "io/files/whole_file.h"

void WritePngFile(const QImage& Image, const std::filesystem::path& Path)
{
    QBuffer Png;
    Png.open(QIODevice::WriteOnly);
    if (!Image.save(&Png, "PNG"))
        RaiseWriteError(Path, "the picture cannot be encoded as PNG");
    WriteWholeFile(Path, std::string_view(Png.data().constData(), static_cast<size_t>(Png.data().size())));
}
