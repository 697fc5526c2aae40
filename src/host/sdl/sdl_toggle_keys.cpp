#include "host/sdl/sdl_toggle_keys.h"

bool TToggleKeys::Take(const SDL_Event& sdl, bool& toggle) {
  toggle = false;
  if (sdl.type != SDL_KEYDOWN && sdl.type != SDL_KEYUP) return false;
  const SDL_Scancode scancode = sdl.key.keysym.scancode;
  if (sdl.type == SDL_KEYUP) return held_.erase(scancode) != 0;
  if (held_.count(scancode)) return true;  // its repeats
  const bool alt = (sdl.key.keysym.mod & KMOD_ALT) != 0;
  const bool wanted =
      scancode == SDL_SCANCODE_F11 ||
      (alt && (scancode == SDL_SCANCODE_RETURN || scancode == SDL_SCANCODE_KP_ENTER));
  // A key already held for the game (a repeat) stays the game's.
  if (!wanted || sdl.key.repeat) return false;
  held_.insert(scancode);
  toggle = true;
  return true;
}
