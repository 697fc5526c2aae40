#include "host/sdl/sdl_keys.h"

#include <algorithm>
#include <vector>

#include "host/key_names.h"

namespace {

// SDL's position of every named key, in the order of KeyNames().
std::vector<TSdlKey> MakeKeys() {
  std::vector<int> sdl;
  for (int i = 0; i < 26; ++i) sdl.push_back(SDL_SCANCODE_A + i);
  // SDL counts the digit row and the numeric pad from 1 to 9, then 0.
  sdl.push_back(SDL_SCANCODE_0);
  for (int i = 0; i < 9; ++i) sdl.push_back(SDL_SCANCODE_1 + i);
  sdl.push_back(SDL_SCANCODE_UP);
  sdl.push_back(SDL_SCANCODE_DOWN);
  sdl.push_back(SDL_SCANCODE_LEFT);
  sdl.push_back(SDL_SCANCODE_RIGHT);
  sdl.push_back(SDL_SCANCODE_SPACE);
  sdl.push_back(SDL_SCANCODE_RETURN);
  sdl.push_back(SDL_SCANCODE_KP_ENTER);
  sdl.push_back(SDL_SCANCODE_KP_0);
  for (int i = 0; i < 9; ++i) sdl.push_back(SDL_SCANCODE_KP_1 + i);
  for (int i = 0; i < 12; ++i) sdl.push_back(SDL_SCANCODE_F1 + i);
  sdl.push_back(SDL_SCANCODE_LSHIFT);
  sdl.push_back(SDL_SCANCODE_RSHIFT);
  sdl.push_back(SDL_SCANCODE_LCTRL);
  sdl.push_back(SDL_SCANCODE_RCTRL);

  const auto names = KeyNames();
  SDL_assert_release(sdl.size() == names.size());
  std::vector<TSdlKey> keys;
  for (std::size_t i = 0; i < names.size(); ++i)
    keys.push_back({static_cast<SDL_Scancode>(sdl[i]), names[i].Code, names[i].Name});
  return keys;
}

const std::vector<TSdlKey>& Keys() {
  static const std::vector<TSdlKey> keys = MakeKeys();
  return keys;
}

}  // namespace

std::span<const TSdlKey> SdlKeys() { return Keys(); }

const TSdlKey* KeyAtPosition(SDL_Scancode scancode) {
  const auto& keys = Keys();
  const auto found = std::find_if(keys.begin(), keys.end(), [scancode](const TSdlKey& key) {
    return key.Scancode == scancode;
  });
  return found == keys.end() ? nullptr : &*found;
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
  const TSdlKey* key = KeyAtPosition(scancode);
  return key ? key->Code : 0;
}
