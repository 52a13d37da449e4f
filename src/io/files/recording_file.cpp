/*
 * Chooses a recording's encoder from the file extension alone and returns a function that makes it
 * once the picture size is known; no file is opened here.
 */
#include "io/files/recording_file.h"

#include "core/foundation/faults.h"
#include "core/raster/film.h"
#ifdef MINEBOTS_WEBM
#include "io/files/webm_encoder.h"
#endif

TEncoderMaker EncoderForFile(const std::filesystem::path& Path)
{
    // The comparison is exact, so clip.GIF falls through to the error at the end.
    if (Path.extension() == ".gif")
        return MakeGifEncoder;
    if (Path.extension() == ".webm") {
#ifdef MINEBOTS_WEBM
        return [](int Width, int Height) { return std::make_unique<TWebmEncoder>(Width, Height, FramesPerSecond); };
#else
        throw minebots::Error("this build records GIF only, not " + Path.string()
            + ": WebM needs a build with -DMINEBOTS_WEBM=ON (pip install . -C cmake.define.MINEBOTS_WEBM=ON) and "
              "libavcodec-dev, libavformat-dev and libavutil-dev");
#endif
    }
    throw minebots::Error("a recording is written as FILE.gif or FILE.webm, not " + Path.string());
}
