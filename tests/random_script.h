#pragma once
// The property test's random games: seeded input scripts through the whole
// level and beyond. twinfire-property-scripts writes them as files, so that
// the runner built for another platform can play the very same games.
#include <cstdint>
#include <vector>

#include "replay/input_script.h"

// Seeds 1 to kRandomScripts, kRandomScriptFrames frame calls each.
inline constexpr int kRandomScripts = 12;
inline constexpr int kRandomScriptFrames = 6000;  // the last enemies enter at Ticks = 4400

std::vector<TScriptEvent> RandomScript(std::uint32_t seed);
