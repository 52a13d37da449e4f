#pragma once

#include <cstdint>
#include <filesystem>
#include <memory>
#include <nlohmann/json.hpp>
#include <string>

#include "core/simulation/controller.h"
#include "io/checkpoint/checkpoint_snapshot.h"

inline constexpr const char* CheckpointFormat = "minebots-checkpoint";
// Raised when the layout of the document changes; older layouts stay readable. Version 2 added
// `best`, written from the first generation's end on; a checkpoint without it keeps version 1.
// Version 3 added `evaluated`, version 4 `same_fields` with `mine_moves`; each is written only by
// the checkpoints that hold it.
inline constexpr int64_t CheckpointVersion = 4;

// Everything that decides the rest of the world's run, and its seed for the record.
nlohmann::ordered_json CheckpointOf(const minebots::detail::World& World);
// The same of a snapshot of the world, with its whole histories.
nlohmann::ordered_json CheckpointJson(const TCheckpointSnapshot& Snapshot);

// The text of a checkpoint file.
std::string CheckpointText(const minebots::detail::World& World);

// The memory (in the units of json_file.h) that a checkpoint of the settings and generations that Root
// holds may take beyond the allowance; none before they are read, or for settings whose world would
// not fit in memory.
uint64_t CheckpointBudget(const nlohmann::ordered_json& Root);

// A world in the state of the document. Only a checkpoint of this program's
// computation is taken, and only whole: every error says what is wrong and where.
std::unique_ptr<minebots::detail::World> WorldOfCheckpoint(
    const nlohmann::ordered_json& Document, const TFrameOptions& Options = {});

// A checkpoint file, replaced whole or not at all.
void SaveCheckpoint(const minebots::detail::World& World, const std::filesystem::path& Path);
// Every error is one line that begins with the file's name.
std::unique_ptr<minebots::detail::World> LoadCheckpoint(const std::filesystem::path& Path, const TFrameOptions& Options = {});
