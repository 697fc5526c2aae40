/*
 * Builds, once, the table that pairs each plane's five controls with the key name of its
 * PlayerKeys code, for scripts that replay recorded input as key presses.
 */
#include "replay/control_keys.h"

#include <algorithm>
#include <array>

#include "input/key_assigns.h"

namespace {

// Looks the code up in KeyNames(); where two names share a code, the first in the table is taken.
const TKeyName* NameOf(std::uint16_t code) {
  const auto names = KeyNames();
  return &*std::find_if(names.begin(), names.end(),
                        [code](const TKeyName& key) { return key.Code == code; });
}

std::array<TControlKey, 10> MakeControlKeys() {
  // Player 1 plays by position and player 2 by the letter: a US keyboard gives both.
  constexpr std::array<bool TPlaneControls::*, 5> controls = {
      &TPlaneControls::Up, &TPlaneControls::Down, &TPlaneControls::Left, &TPlaneControls::Right,
      &TPlaneControls::Fire};
  constexpr std::array<TPlaneControls TFrameInput::*, 2> planes = {&TFrameInput::Player1,
                                                                   &TFrameInput::Player2};
  std::array<TControlKey, 10> keys;
  // Place p*5+c: player 2's fire, with p 1 and c 4, lands at 9.
  for (std::size_t p = 0; p < planes.size(); ++p)
    for (std::size_t c = 0; c < controls.size(); ++c)
      keys[p * controls.size() + c] = {NameOf(PlayerKeys[p][c]), controls[c], planes[p]};
  return keys;
}

}  // namespace

std::span<const TControlKey> ControlKeys() {
  static const std::array<TControlKey, 10> keys = MakeControlKeys();
  return keys;
}
