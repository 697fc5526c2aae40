#include "replay/control_keys.h"

#include <array>

namespace {

std::array<TControlKey, 10> MakeControlKeys() {
  // Player 1 plays by position and player 2 by the letter: a US keyboard gives both.
  const auto key = [](const char* name, bool TPlaneControls::*control,
                      TPlaneControls TFrameInput::*plane) {
    return TControlKey{FindKeyName(name), control, plane};
  };
  using C = TPlaneControls;
  constexpr auto p1 = &TFrameInput::Player1, p2 = &TFrameInput::Player2;
  return {key("Up", &C::Up, p1),       key("Down", &C::Down, p1), key("Left", &C::Left, p1),
          key("Right", &C::Right, p1), key("X", &C::Fire, p1),    key("W", &C::Up, p2),
          key("S", &C::Down, p2),      key("A", &C::Left, p2),    key("D", &C::Right, p2),
          key("Q", &C::Fire, p2)};
}

}  // namespace

std::span<const TControlKey> ControlKeys() {
  static const std::array<TControlKey, 10> keys = MakeControlKeys();
  return keys;
}
