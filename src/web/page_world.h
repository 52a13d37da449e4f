#pragma once

#include <emscripten/val.h>

#include <cstdint>
#include <optional>
#include <string>

#include "minebots/live_recording.h"
#include "minebots/world.h"

// The page's world, run by its worker: made from settings and a seed or from a checkpoint, it steps,
// draws itself, shows a sweeper's network and writes the programs' files. What fails raises
// minebots::Error with the programs' text.
class TPageWorld {
public:
    // Changes: {key: value} over the shipped settings, each read as --set reads it.
    TPageWorld(const emscripten::val& Changes, const std::string& Seed);
    // The same, watching the network of Network (the text of a --save-best file) as --watch does.
    TPageWorld(const emscripten::val& Changes, const std::string& Seed, const std::string& Network);
    explicit TPageWorld(const std::string& Checkpoint);

    std::string Seed() const;
    emscripten::val Values() const;
    // Every generation end on the way adds the rows of the agents file to those that TakeAgentRows
    // hands over.
    void Step(int32_t Frames);
    // The Record button: every frame from the one the world stands at, until the stop, as a GIF.
    void StartRecording();
    int32_t RecordedFrames() const; // -1 while no recording runs
    emscripten::val RecordedFrame() const; // {width, height, rgb} of the frame recorded last
    emscripten::val StopRecording(); // the GIF's bytes, a Uint8Array
    std::string TakeAgentRows();
    int32_t Generation() const;
    int32_t Frame() const;
    // {x, y, heading, fitness} of every sweeper, and eliteCount.
    emscripten::val Sweepers() const;
    // {best, average} of every completed generation.
    emscripten::val History() const;
    // The best fitness of the last completed generation, by which the graph sets its height; 0 before.
    double LatestBest() const;
    // The sweeper the inspector shows unless one is chosen, and a sweeper's rank, as the window's.
    int32_t Leader() const;
    int32_t Rank(int32_t Sweeper) const;
    // {weights, layers} of a sweeper's network (see minebots::World::Activations).
    emscripten::val Inspect(int32_t Sweeper) const;
    // What the world draws (see command_canvas.h): the field, or the fitness graph.
    emscripten::val Draw(bool Graph) const;
    // The statistics of the generations completed since the world was made, as `minebots-headless
    // --csv` (with --resume for a checkpoint's world) writes them.
    std::string StatisticsCsv() const;
    std::string Checkpoint() const;
    // The best network as the text of a --save-best file, or as an ONNX model's bytes (a
    // Uint8Array); none before the first generation ends.
    std::string BestNetwork() const;
    emscripten::val Onnx() const;

private:
    std::optional<minebots::World> FWorld;
    std::optional<minebots::LiveRecording> FRecording;
    int32_t FStartGeneration = 0;
    std::string FAgentRows; // of the generation ends since the last TakeAgentRows
};
