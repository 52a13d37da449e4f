#include "minebots/live_recording.h"

#include "api/picture_of.h"
#include "core/raster/film.h"
#include "core/simulation/world.h"

namespace minebots {

LiveRecording::LiveRecording(const World& Shown)
{
    const TController& Controller = Shown.FWorld->Controller;
    FFilm = std::make_unique<TFilm>(TRecordChoices{}, 1, Controller.FieldWidth, Controller.FieldHeight);
    Frame(Shown);
}

LiveRecording::~LiveRecording() = default;
LiveRecording::LiveRecording(LiveRecording&&) noexcept = default;
LiveRecording& LiveRecording::operator=(LiveRecording&&) noexcept = default;

void LiveRecording::Frame(const World& Shown)
{
    const TController* Columns[] = {&Shown.FWorld->Controller};
    FFilm->Frame(Columns, true);
}

int32_t LiveRecording::FrameCount() const
{
    return FFilm->FrameCount();
}

Picture LiveRecording::LastFrame(PixelFormat Format) const
{
    return PictureOf(FFilm->LastFrame(), Format);
}

std::string LiveRecording::Finish()
{
    return FFilm->Finish();
}

}
