#pragma once
// Alt+Enter and F11 switch between the window and the full screen; the game
// never sees them, not even through the polled keyboard while they are held.
#include <SDL.h>

#include <set>

class TToggleKeys {
 public:
  // Whether `sdl` belongs to a switch (then it is not the game's); `toggle` is set
  // when it asks for one.
  bool Take(const SDL_Event& sdl, bool& toggle);
  // Whether the key at this position is held as part of a switch.
  bool Held(SDL_Scancode scancode) const { return held_.count(scancode) != 0; }

 private:
  std::set<SDL_Scancode> held_;
};
