#pragma once
// The property scripts: seeded random input scripts that play the whole level
// and beyond, and a scripted full level with both planes sweeping the
// playfield and firing. The tests play them in-process; the cross-platform
// checks write them out (twinfire-test-scripts) and compare the runners' traces.
#include <cstdint>
#include <vector>

#include "replay/input_script.h"

// Seeds 1 to kPropertyScripts, kPropertyFrames frame calls each.
constexpr int kPropertyScripts = 12;
constexpr int kPropertyFrames = 6000;  // the last enemies enter in the frame with Ticks = 4400

// Long holds, bursts of rapid presses and releases, single events of any key (a press of
// a held key is a repeat) and runs of frames that are not Ready.
std::vector<TScriptEvent> RandomScript(std::uint32_t seed);

constexpr int kLevelFrames = 5000;  // past the last timetable row and the last jets' exit
// Both planes fire from the start and sweep the playfield in opposite directions.
std::vector<TScriptEvent> LevelScript();
