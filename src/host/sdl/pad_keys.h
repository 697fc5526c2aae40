#pragma once
// The keys a gamepad presses for each player, handed to the window by whoever
// knows the game's keys: per player, the virtual-key codes of up, down, left,
// right and fire.
#include <array>
#include <cstdint>

using TPadKeys = std::array<std::array<std::uint16_t, 5>, 2>;
