#include "host/sdl/sdl_keys.h"

#include <algorithm>
#include <vector>

namespace {

std::vector<TSdlKey> MakeKeys() {
  std::vector<TSdlKey> keys;
  const auto add = [&keys](int scancode, int code) {
    keys.push_back({static_cast<SDL_Scancode>(scancode), static_cast<std::uint16_t>(code)});
  };
  for (int i = 0; i < 26; ++i) add(SDL_SCANCODE_A + i, 'A' + i);
  // SDL counts the digit row and the numeric pad from 1 to 9, then 0.
  add(SDL_SCANCODE_0, '0');
  for (int i = 0; i < 9; ++i) add(SDL_SCANCODE_1 + i, '1' + i);
  add(SDL_SCANCODE_UP, 0x26);
  add(SDL_SCANCODE_DOWN, 0x28);
  add(SDL_SCANCODE_LEFT, 0x25);
  add(SDL_SCANCODE_RIGHT, 0x27);
  add(SDL_SCANCODE_SPACE, 0x20);
  add(SDL_SCANCODE_PAGEUP, 0x21);
  add(SDL_SCANCODE_PAGEDOWN, 0x22);
  add(SDL_SCANCODE_END, 0x23);
  add(SDL_SCANCODE_HOME, 0x24);
  add(SDL_SCANCODE_EQUALS, 0xBB);  // = and +
  add(SDL_SCANCODE_MINUS, 0xBD);
  add(SDL_SCANCODE_KP_PLUS, 0x6B);
  add(SDL_SCANCODE_KP_MINUS, 0x6D);
  add(SDL_SCANCODE_RETURN, 0x0D);
  add(SDL_SCANCODE_KP_ENTER, 0x0D);
  add(SDL_SCANCODE_KP_0, 0x60);
  for (int i = 0; i < 9; ++i) add(SDL_SCANCODE_KP_1 + i, 0x61 + i);
  for (int i = 0; i < 12; ++i) add(SDL_SCANCODE_F1 + i, 0x70 + i);
  add(SDL_SCANCODE_LSHIFT, 0x10);
  add(SDL_SCANCODE_RSHIFT, 0x10);
  add(SDL_SCANCODE_LCTRL, 0x11);
  add(SDL_SCANCODE_RCTRL, 0x11);
  return keys;
}

const std::vector<TSdlKey>& Keys() {
  static const std::vector<TSdlKey> keys = MakeKeys();
  return keys;
}

}  // namespace

std::span<const TSdlKey> SdlKeys() { return Keys(); }

std::uint16_t KeyAtPosition(SDL_Scancode scancode) {
  const auto& keys = Keys();
  const auto found = std::find_if(keys.begin(), keys.end(), [scancode](const TSdlKey& key) {
    return key.Scancode == scancode;
  });
  return found == keys.end() ? 0 : found->Code;
}

std::uint16_t VirtualKeyOf(SDL_Scancode scancode, SDL_Keycode keycode) {
  // A layout's Latin letters and digits name their keys wherever they sit (AZERTY's A is
  // A). Any other character, Cyrillic, Greek, Hebrew or a punctuation mark, has no code of
  // its own: the key takes that of the US key at its place, as Windows gives letter keys
  // under such layouts, so player 2 can play under every layout.
  if (keycode >= SDLK_a && keycode <= SDLK_z)
    return static_cast<std::uint16_t>('A' + keycode - SDLK_a);
  if (keycode >= SDLK_0 && keycode <= SDLK_9)
    return static_cast<std::uint16_t>('0' + keycode - SDLK_0);
  return KeyAtPosition(scancode);
}
