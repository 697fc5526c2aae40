#pragma once
#include "engine/dx_input.h"

// Player 1's keys: per input state, up to three virtual-key codes.
extern const TKeyAssigns KeyboardAssigns;

// Player 2's keys, tested by the window's key handlers.
constexpr std::uint16_t VK_W = 0x57, VK_S = 0x53, VK_A = 0x41, VK_D = 0x44, VK_Q = 0x51;
