/*
 * Turns worlds into recordings, one call to Frame at a time. LiveRecording draws into a film of
 * its own with default options, while RunRecording passes the worlds to the inner run recording
 * with the caller's options and an encoder chosen for the file. Both constructors already pass the
 * starting world to Frame, so callers add only the later ones, and Finish hands back the result as
 * a string.
 */
#include "minebots/live_recording.h"

#include "core/raster/film.h"
#include "core/simulation/controller.h"
#include "io/files/recording_file.h"
#include "io/runs/recording.h"

namespace minebots {

LiveRecording::LiveRecording(const World& Shown)
{
    const TController& Controller = Shown.FWorld->Controller;
    // One column wide, and sized by the field of the first world.
    FFilm = std::make_unique<TFilm>(minebots::RecordOptions{}, 1, Controller.GetFieldWidth(), Controller.GetFieldHeight());
    Frame(Shown);
}

LiveRecording::~LiveRecording() = default;
LiveRecording::LiveRecording(LiveRecording&&) noexcept = default;
LiveRecording& LiveRecording::operator=(LiveRecording&&) noexcept = default;

void LiveRecording::Frame(const World& Shown)
{
    // The film takes a row of worlds side by side; a live recording has just this one.
    const TController* Columns[] = {&Shown.FWorld->Controller};
    FFilm->Frame(Columns, true);
}

int32_t LiveRecording::FrameCount() const
{
    return FFilm->FrameCount();
}

Picture LiveRecording::LastFrame(PixelFormat Format) const
{
    return FFilm->LastFrame().ToPicture(Format);
}

std::string LiveRecording::Finish()
{
    return FFilm->Finish();
}

RunRecording::RunRecording(const World& Shown, const RecordOptions& Options, const std::filesystem::path& File)
{
    // The path serves only to choose the encoder: nothing in this class writes to it, so the
    // caller stores what Finish returns.
    const TEncoderMaker MakeEncoder = EncoderForFile(File);
    FRecording = std::make_unique<detail::RunRecording>(*Shown.FWorld, Options, MakeEncoder);
    Frame(Shown);
}

RunRecording::~RunRecording() = default;
RunRecording::RunRecording(RunRecording&&) noexcept = default;
RunRecording& RunRecording::operator=(RunRecording&&) noexcept = default;

void RunRecording::Frame(const World& Shown)
{
    FRecording->Frame(*Shown.FWorld);
}

std::string RunRecording::Finish()
{
    return FRecording->Finish();
}

}
