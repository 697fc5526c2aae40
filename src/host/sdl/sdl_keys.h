#pragma once
// SDL's keys as virtual-key codes, by position (player 1, polled) and by what the
// layout gives (player 2, the window's key messages).
#include <SDL.h>

#include <cstdint>
#include <span>

struct TSdlKey {
  SDL_Scancode Scancode;  // the key's position
  std::uint16_t Code;     // virtual-key code of the US key there
};

// Every key the game can be played with, by its position.
std::span<const TSdlKey> SdlKeys();
// The virtual-key code of the US key at this position; 0 for keys the game has no use for.
std::uint16_t KeyAtPosition(SDL_Scancode scancode);
// The virtual-key code of the key at `scancode` whose layout gives `keycode`: the Latin
// letter or digit the layout gives, else that of the US key at the position; 0 for keys
// the game has no use for.
std::uint16_t VirtualKeyOf(SDL_Scancode scancode, SDL_Keycode keycode);
