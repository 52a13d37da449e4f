#pragma once

#include <string>
#include <string_view>

#include "core/simulation/controller.h"

// Where the single-file page keeps the champion it watches.
inline constexpr std::string_view ChampionPageSlot = R"(<script type="application/json" id="champion"></script>)";

// Page, the single-file page, with the best network of World (GenerationBestOf) in its slot, as the
// text of its --save-best file, beside the run's settings and seed: a page that watches that champion.
// Raises minebots::Error where GenerationBestOf does, and for a page without the slot.
std::string ChampionPage(const minebots::detail::World& World, std::string_view Page);
