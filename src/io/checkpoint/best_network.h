#pragma once

#include <string>
#include <string_view>

#include <nlohmann/json.hpp>

#include "core/simulation/controller.h"

inline constexpr const char* BestNetworkFormat = "minebots-network";
inline constexpr int64_t BestNetworkVersion = 1;

// The network of the sweeper that earned the most in the last generation
// completed, the first by index among equals, as it was before breeding: its
// shape and weights in flat order, its fitness and generation, and the settings
// it needs to run. Raises minebots::Error where GenerationBestOf does.
nlohmann::ordered_json BestNetworkOf(const minebots::detail::World& World);

// The best of the last generation that World completed, which BestNetworkOf and the ONNX model hold.
// Raises minebots::Error, with the reason, where there is none: before any generation has ended, or
// after resuming a checkpoint that does not carry one until a generation ends.
const TGenerationBest& GenerationBestOf(const minebots::detail::World& World);

// Where the single-file page keeps the champion it watches.
inline constexpr std::string_view ChampionPageSlot = R"(<script type="application/json" id="champion"></script>)";

// Page, the single-file page, with the best network of World (GenerationBestOf) in its slot, as the
// text of its --save-best file, beside the run's settings and seed: a page that watches that champion.
// Raises minebots::Error where GenerationBestOf does, and for a page without the slot.
std::string ChampionPage(const minebots::detail::World& World, std::string_view Page);
