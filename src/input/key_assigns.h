#pragma once
#include <array>
#include <cstdint>

#include "engine/dx_input.h"

// Player 1's keys: per input state, up to three virtual-key codes.
extern const TKeyAssigns KeyboardAssigns;

// Player 2's keys, tested by the window's key handlers.
constexpr std::uint16_t VK_W = 0x57, VK_S = 0x53, VK_A = 0x41, VK_D = 0x44, VK_Q = 0x51;

// Each player's up, down, left, right and fire: one key of each, the one that a
// gamepad or a recording of the game presses for that control.
constexpr std::array<std::array<std::uint16_t, 5>, 2> PlayerKeys = {{
    {0x26, 0x28, 0x25, 0x27, 0x58},  // the arrows and X
    {VK_W, VK_S, VK_A, VK_D, VK_Q},
}};
