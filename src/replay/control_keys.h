#pragma once
// The key a script presses for each control of each plane (the game's
// PlayerKeys), so that the runner, playing the script as keys, holds exactly what
// the recorded game's planes held.
#include <span>

#include "controls/plane_controls.h"
#include "replay/key_names.h"

struct TControlKey {
  const TKeyName* Key = nullptr;
  bool TPlaneControls::*Control = nullptr;
  TPlaneControls TFrameInput::*Plane = nullptr;

  bool Held(const TFrameInput& input) const { return input.*Plane.*Control; }
};

// Player 1's up, down, left, right and fire, then player 2's.
std::span<const TControlKey> ControlKeys();
