#pragma once
// SDL's keys as the game knows them: virtual-key codes by position (player 1,
// polled) and by the layout's key code (player 2, the window's key messages).
#include <SDL.h>

#include <cstdint>
#include <span>

struct TSdlKey {
  SDL_Scancode Scancode;  // the key's position
  SDL_Keycode Keycode;    // what the key gives on a US layout
  std::uint16_t Code;     // virtual-key code
  const char* Name;       // name in input scripts
};

std::span<const TSdlKey> SdlKeys();
// The key at this position; null for keys the game has no use for.
const TSdlKey* KeyAtPosition(SDL_Scancode scancode);
// The virtual-key code of the layout's key code; 0 for keys the game has no use for.
std::uint16_t VirtualKeyOf(SDL_Keycode keycode);
