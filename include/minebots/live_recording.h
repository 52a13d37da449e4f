#pragma once

#include <cstdint>
#include <memory>
#include <string>

#include "minebots/world.h"

class TFilm;

namespace minebots {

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

}
