#pragma once
// The key a script presses for each control of each plane: one of the keys the
// game gives that control, so that the runner, playing the script as keys, holds
// exactly what the recorded game's planes held.
#include <span>

#include "host/key_names.h"
#include "input/plane_controls.h"

struct TControlKey {
  const TKeyName* Key;
  bool TPlaneControls::*Control;
  TPlaneControls TFrameInput::*Plane;

  bool Held(const TFrameInput& input) const { return input.*Plane.*Control; }
};

// Player 1's up, down, left, right and fire, then player 2's.
std::span<const TControlKey> ControlKeys();
