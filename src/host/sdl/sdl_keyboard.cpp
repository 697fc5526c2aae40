#include "host/sdl/sdl_keyboard.h"

#include <utility>

#include "host/sdl/sdl_keys.h"

std::uint16_t TSdlKeyboard::Press(SDL_Scancode scancode, SDL_Keycode keycode) {
  std::uint16_t& held = held_[scancode];
  // A repeat keeps the press's code, or it would press a key that is never released.
  if (held == 0) held = VirtualKeyOf(scancode, keycode);
  return held;
}

std::uint16_t TSdlKeyboard::Release(SDL_Scancode scancode) {
  return std::exchange(held_[scancode], 0);
}
