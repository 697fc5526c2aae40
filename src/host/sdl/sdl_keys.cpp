#include "host/sdl/sdl_keys.h"

#include <algorithm>
#include <utility>
#include <vector>

#include "host/key_names.h"

namespace {

// SDL's position and US key code of every named key, in the order of KeyNames().
std::vector<TSdlKey> MakeKeys() {
  std::vector<std::pair<int, SDL_Keycode>> sdl;
  for (int i = 0; i < 26; ++i) sdl.emplace_back(SDL_SCANCODE_A + i, SDLK_a + i);
  // SDL counts the digit row and the numeric pad from 1 to 9, then 0.
  sdl.emplace_back(SDL_SCANCODE_0, SDLK_0);
  for (int i = 0; i < 9; ++i) sdl.emplace_back(SDL_SCANCODE_1 + i, SDLK_1 + i);
  sdl.emplace_back(SDL_SCANCODE_UP, SDLK_UP);
  sdl.emplace_back(SDL_SCANCODE_DOWN, SDLK_DOWN);
  sdl.emplace_back(SDL_SCANCODE_LEFT, SDLK_LEFT);
  sdl.emplace_back(SDL_SCANCODE_RIGHT, SDLK_RIGHT);
  sdl.emplace_back(SDL_SCANCODE_SPACE, SDLK_SPACE);
  sdl.emplace_back(SDL_SCANCODE_RETURN, SDLK_RETURN);
  sdl.emplace_back(SDL_SCANCODE_KP_ENTER, SDLK_KP_ENTER);
  sdl.emplace_back(SDL_SCANCODE_KP_0, SDLK_KP_0);
  for (int i = 0; i < 9; ++i) sdl.emplace_back(SDL_SCANCODE_KP_1 + i, SDLK_KP_1 + i);
  for (int i = 0; i < 12; ++i) sdl.emplace_back(SDL_SCANCODE_F1 + i, SDLK_F1 + i);
  sdl.emplace_back(SDL_SCANCODE_LSHIFT, SDLK_LSHIFT);
  sdl.emplace_back(SDL_SCANCODE_RSHIFT, SDLK_RSHIFT);
  sdl.emplace_back(SDL_SCANCODE_LCTRL, SDLK_LCTRL);
  sdl.emplace_back(SDL_SCANCODE_RCTRL, SDLK_RCTRL);

  const auto names = KeyNames();
  SDL_assert_release(sdl.size() == names.size());
  std::vector<TSdlKey> keys;
  for (std::size_t i = 0; i < names.size(); ++i)
    keys.push_back(
        {static_cast<SDL_Scancode>(sdl[i].first), sdl[i].second, names[i].Code, names[i].Name});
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

std::uint16_t VirtualKeyOf(SDL_Keycode keycode) {
  const auto& keys = Keys();
  const auto found = std::find_if(keys.begin(), keys.end(),
                                  [keycode](const TSdlKey& key) { return key.Keycode == keycode; });
  return found == keys.end() ? 0 : found->Code;
}
