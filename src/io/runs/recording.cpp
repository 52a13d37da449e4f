/*
 * Turns a run into film frames: each call to Frame looks at where the world stands and either
 * passes controllers to the film as columns, stores a copy of the world, or does nothing.
 * RecordRun drives it, giving it the starting state first and then alternating one Update with one
 * Frame until the last listed generation is over. Side by side, nothing reaches the film before
 * that last generation, when the stored copies are replayed beside it.
 */
#include "io/runs/recording.h"

#include <algorithm>

#include "core/foundation/faults.h"
#include "io/checkpoint/checkpoint.h"

namespace {

const minebots::RecordOptions& Checked(const minebots::RecordOptions& Choices, const TController& Controller)
{
    const std::vector<int32_t>& Generations = Choices.Generations;
    if (Generations.empty())
        throw minebots::Error("a recording needs at least one generation to record");
    for (size_t i = 0; i < Generations.size(); ++i) {
        if (Generations[i] < 0 || (i > 0 && Generations[i] <= Generations[i - 1]))
            throw minebots::Error("the generations to record must be counts of 0 or more, each larger than the one before");
    }
    // A generation already under way cannot be recorded from its start: with 3 generations run and
    // 10 frames into the next, Started is 4, so 3 is refused and 4 accepted.
    const int32_t Started = Controller.GetGenerations() + (Controller.GetTicks() > 0 ? 1 : 0);
    if (Generations.front() < Started)
        throw minebots::Error("generation " + std::to_string(Generations.front()) + " cannot be recorded: the world has run "
            + std::to_string(Controller.GetGenerations()) + " generations and " + std::to_string(Controller.GetTicks())
            + " frames");
    if (Choices.Every < 1)
        throw minebots::Error("a recording shows every Nth frame, N 1 or more, not " + std::to_string(Choices.Every));
    return Choices;
}

}

// FChoices is declared before FFilm, so the checks pass before the film is laid out. Three
// generations side by side make three columns: two copies and the world itself.
minebots::detail::RunRecording::RunRecording(
    const minebots::detail::World& World, const minebots::RecordOptions& Choices, const TEncoderMaker& MakeEncoder)
    : FChoices(Checked(Choices, World.Controller)),
      FFilm(Choices, Choices.Layout == minebots::Layout::Side ? static_cast<int>(Choices.Generations.size()) : 1,
          World.Controller.GetFieldWidth(), World.Controller.GetFieldHeight(), MakeEncoder)
{
}

minebots::detail::RunRecording::~RunRecording() = default;

void minebots::detail::RunRecording::Frame(const minebots::detail::World& World)
{
    const TController& Controller = World.Controller;
    const auto Listed = std::find(FChoices.Generations.begin(), FChoices.Generations.end(), Controller.GetGenerations());
    if (Listed == FChoices.Generations.end())
        return;
    const bool Shown = Controller.GetTicks() % FChoices.Every == 0;
    if (FChoices.Layout == minebots::Layout::Sequence) {
        const TController* Columns[] = {&Controller};
        FFilm.Frame(Columns, Shown);
        return;
    }
    if (Listed + 1 != FChoices.Generations.end()) {
        // Copied only at frame 0, before the generation has moved, so that the copy can replay it
        // whole.
        if (Controller.GetTicks() == 0)
            FCopies.push_back(WorldOfCheckpoint(CheckpointOf(World)));
        return;
    }
    // The last generation: the copies step along with it, frame for frame.
    std::vector<const TController*> Columns;
    for (const std::unique_ptr<minebots::detail::World>& Copy : FCopies) {
        // At frame 0 the copies already stand level; later each is one frame behind and takes one
        // step, also when the frame is not shown.
        if (Copy->Controller.GetTicks() < Controller.GetTicks())
            Copy->Controller.Update();
        Columns.push_back(&Copy->Controller);
    }
    Columns.push_back(&Controller);
    FFilm.Frame(Columns, Shown);
}

std::string RecordRun(
    minebots::detail::World& World, const minebots::RecordOptions& Choices, const std::function<bool()>& ShouldStop,
    const TEncoderMaker& MakeEncoder)
{
    minebots::detail::RunRecording Recording(World, Choices, MakeEncoder);
    Recording.Frame(World);
    while (!Recording.Done(World)) {
        if (ShouldStop && ShouldStop())
            return {};
        World.Controller.Update();
        Recording.Frame(World);
    }
    return Recording.Finish();
}
