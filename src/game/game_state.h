#pragma once
// One game between two frames, as a plain value: every sprite and the main
// window's counters. Restored, the game plays on exactly as it did from there.
// The players' keys are not in it: they belong to the keyboard, which a game
// going back to an earlier frame leaves as it is.
#include <cstdint>

#include "engine/sprite_state.h"

struct TGameState {
  TSpriteEngineState Sprites;
  std::int32_t NextEnemy = 0, NextPickup = 0, Ticks = 0;

  bool operator==(const TGameState&) const = default;
};
