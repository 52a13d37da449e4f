/*
 * Draws the world's present state with the given options and writes it as a PNG file.
 */
#include "core/raster/world_picture.h"
#include "core/simulation/controller.h"
#include "io/files/png_file.h"
#include "minebots/world.h"

namespace minebots {

void World::SavePicture(const std::filesystem::path& Path, const PictureOptions& Options) const
{
    WritePngFile(DrawPicture(FWorld->Controller, Options), Path);
}

}
