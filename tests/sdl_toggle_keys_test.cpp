// Alt+Enter and F11 switch the full screen and never reach the game.
#include "host/sdl/sdl_toggle_keys.h"

#include <gtest/gtest.h>

namespace {

// Builds a zeroed key event, so every field the test does not set is zero; mod and repeat default
// to no modifier and a first press.
SDL_Event Key(Uint32 type, SDL_Scancode scancode, Uint16 mod = KMOD_NONE, bool repeat = false) {
  SDL_Event sdl{};
  sdl.type = type;
  sdl.key.keysym.scancode = scancode;
  sdl.key.keysym.mod = mod;
  sdl.key.repeat = repeat;
  return sdl;
}

struct TStep {
  SDL_Event Event;
  bool Taken, Toggle, ReturnHeld;
};

TEST(ToggleKeys, TakeTheirPressRepeatsAndReleaseAndNothingElse) {
  const SDL_Scancode enter = SDL_SCANCODE_RETURN;
  const TStep steps[] = {
      {Key(SDL_KEYDOWN, enter), false, false, false},                   // player 1 fires
      {Key(SDL_KEYDOWN, enter, KMOD_LALT, true), false, false, false},  // and goes on with Alt
      {Key(SDL_KEYUP, enter), false, false, false},
      {Key(SDL_KEYDOWN, enter, KMOD_RALT), true, true, true},
      {Key(SDL_KEYDOWN, enter, KMOD_RALT, true), true, false, true},
      {Key(SDL_KEYUP, enter), true, false, false},
      {Key(SDL_KEYDOWN, SDL_SCANCODE_F11), true, true, false},
      {Key(SDL_KEYUP, SDL_SCANCODE_F11), true, false, false},
      {Key(SDL_KEYDOWN, SDL_SCANCODE_KP_ENTER, KMOD_LALT), true, true, false},
      {Key(SDL_KEYDOWN, SDL_SCANCODE_X, KMOD_LALT), false, false, false},
  };
  // One TToggleKeys runs through every step, so what it holds from one step, such as an Alt+Enter
  // press whose repeats and release it still takes, carries into the next.
  TToggleKeys keys;
  int i = 0;
  for (const TStep& step : steps) {
    // Starts true so that a step expecting false shows that Take wrote the flag itself rather than
    // leaving it alone.
    bool toggle = true;
    EXPECT_EQ(keys.Take(step.Event, toggle), step.Taken) << "step " << i;
    EXPECT_EQ(toggle, step.Toggle) << "step " << i;
    EXPECT_EQ(keys.Held(enter), step.ReturnHeld) << "step " << i;
    ++i;
  }
}

}  // namespace
