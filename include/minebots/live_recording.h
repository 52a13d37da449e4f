#pragma once

#include <cstdint>
#include <filesystem>
#include <memory>
#include <string>

#include "minebots/world.h"

class TFilm;

namespace minebots {

// The library's own recording of a run, which a RunRecording holds.
namespace detail {
class RunRecording;
}

// A world's frames as it steps them, from the frame it stands at when the recording starts to the
// last before Finish, as a GIF with trails, the legend and the caption: what the window's V key and
// the page's Record button make. Started at a generation's first frame and finished at its last,
// it holds the bytes that World::RecordGif writes of that generation.
class LiveRecording {
public:
    // Starts with the frame Shown stands at.
    explicit LiveRecording(const World& Shown);
    ~LiveRecording();
    LiveRecording(LiveRecording&&) noexcept;
    LiveRecording& operator=(LiveRecording&&) noexcept;

    // After every frame the world steps.
    void Frame(const World& Shown);
    int32_t FrameCount() const;
    // The frame recorded last, for another encoder (the browser's WebM).
    Picture LastFrame(PixelFormat Format = PixelFormat::Rgb) const;
    std::string Finish();

private:
    std::unique_ptr<TFilm> FFilm;
};

// The listed generations of a world's run, recorded as another call runs it (World::Run), frame by
// frame: what minebots-headless --record writes. Side by side, each listed generation but the last is
// copied at its start and run again beside the last.
class RunRecording {
public:
    // Starts with the frame Shown stands at, encoded as File's name ends: FILE.gif, or FILE.webm where
    // the library has ffmpeg's VP8. Raises Error when the options make no recording or a listed
    // generation has begun already.
    RunRecording(const World& Shown, const RecordOptions& Options, const std::filesystem::path& File);
    ~RunRecording();
    RunRecording(RunRecording&&) noexcept;
    RunRecording& operator=(RunRecording&&) noexcept;

    // After every frame the world steps.
    void Frame(const World& Shown);
    // The file's bytes.
    std::string Finish();

private:
    std::unique_ptr<detail::RunRecording> FRecording;
};

}
