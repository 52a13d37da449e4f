#pragma once

#include <functional>
#include <memory>
#include <string>
#include <vector>

#include "core/raster/film.h"
#include "core/simulation/controller.h"

namespace minebots::detail {

// A recording of a world's run: the frames of the listed generations, one after the other or side
// by side, as a GIF or in the encoder's format. Side by side, each listed generation but the last is copied at its start and
// run again beside the last.
class RunRecording {
public:
    // Raises an error when the choices make no recording or a listed generation has begun already.
    RunRecording(const minebots::detail::World& World, const minebots::RecordOptions& Choices,
        const TEncoderMaker& MakeEncoder = MakeGifEncoder);
    ~RunRecording();

    // Called with the world as it stands now and after every frame it steps.
    void Frame(const minebots::detail::World& World);
    // Whether the world has run through the last listed generation.
    bool Done(const minebots::detail::World& World) const { return World.Controller.GetGenerations() > FChoices.Generations.back(); }
    std::string Finish() { return FFilm.Finish(); }

private:
    minebots::RecordOptions FChoices;
    std::vector<std::unique_ptr<minebots::detail::World>> FCopies; // side by side: the earlier generations, run again
    TFilm FFilm;
};

}

// Runs World from its state through the last listed generation and returns the recording's file;
// ShouldStop, asked between frames, may end it early, with nothing recorded.
std::string RecordRun(minebots::detail::World& World, const minebots::RecordOptions& Choices,
    const std::function<bool()>& ShouldStop = {}, const TEncoderMaker& MakeEncoder = MakeGifEncoder);
