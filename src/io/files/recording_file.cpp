#include "io/files/recording_file.h"

#include "core/foundation/errors.h"
#include "core/raster/film.h"
#ifdef MINEBOTS_WEBM
#include "io/files/webm_encoder.h"
#endif

TEncoderMaker EncoderForFile(const std::filesystem::path& Path)
{
    if (Path.extension() == ".gif")
        return MakeGifEncoder;
#ifdef MINEBOTS_WEBM
    if (Path.extension() == ".webm")
        return [](int Width, int Height) { return std::make_unique<TWebmEncoder>(Width, Height, FramesPerSecond); };
    throw TMinebotsError("a recording is written as FILE.gif or FILE.webm, not " + Path.string());
#else
    throw TMinebotsError("a recording is written as FILE.gif here, not " + Path.string());
#endif
}
