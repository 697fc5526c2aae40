// twinfire-pad-session: a whole game in a real window played with a gamepad that
// SDL makes up (its virtual joystick API), recorded as the game records itself,
// then played again by the runner's loop from the recorded script. Prints what
// went wrong and exits 1, or exits 0 when the runner's trace is the window's and
// the script holds what the pad did. Run by session.sh under a virtual X server.
#include <SDL.h>

#include <algorithm>
#include <cstdio>
#include <memory>
#include <sstream>
#include <string>

#include "host/headless/headless_host.h"
#include "host/sdl/sdl_host.h"
#include "input/key_assigns.h"
#include "replay/input_script.h"
#include "session/script_player.h"
#include "session/session.h"
#include "sprites/playfield.h"

namespace {

// SDL's virtual game controller: buttons a, b, x, y, back, guide, start, the stick
// buttons, the shoulders, then up, down, left, right; axes left x, left y, right x,
// right y, left trigger, right trigger.
constexpr int kButtons = 15, kAxes = 6;
constexpr int kA = 0, kRight = 14, kStickY = 1;
constexpr int kFrames = 240;

int Fail(const std::string& why) {
  std::fprintf(stderr, "%s\n", why.c_str());
  return 1;
}

// The runner's trace of `script` over `frames` frame calls.
std::string Replayed(const std::string& script, long frames) {
  std::istringstream in(script);
  std::ostringstream errors, trace;
  TSession session(std::make_unique<THeadlessHost>(errors), {nullptr, &trace});
  TScriptPlayer player(static_cast<THeadlessHost&>(session.Host()), session,
                       ParseInputScript(in, "recorded").Events);
  for (long frame = 0; frame < frames; ++frame) player.Frame();
  return trace.str();
}

}  // namespace

int main() {
  std::ostringstream script, trace;
  {
    TSession session(
        std::make_unique<TSdlHost>(TWindowPlace{"TwinFire", 0, 0, kWindowWidth, kWindowHeight},
                                   TSdlHostOptions{.PadKeys = PlayerKeys}),
        {&script, &trace});
    const int index =
        SDL_JoystickAttachVirtual(SDL_JOYSTICK_TYPE_GAMECONTROLLER, kAxes, kButtons, 0);
    SDL_Joystick* pad = SDL_JoystickOpen(index);
    if (!pad) return Fail(std::string("no virtual joystick: ") + SDL_GetError());
    // Until the window has the focus, frames do not run and the pads say nothing.
    for (int step = 0; step < 2000 && !session.Host().IsForeground(); ++step) {
      session.Step();
      SDL_Delay(5);
    }
    if (!session.Host().IsForeground()) return Fail("the window never got the focus");
    // Fire all the way, the d-pad right for a while, the stick up later.
    for (int frame = 0; frame < kFrames; ++frame) {
      SDL_JoystickSetVirtualButton(pad, kA, frame >= 10 && frame < 200);
      SDL_JoystickSetVirtualButton(pad, kRight, frame >= 30 && frame < 120);
      SDL_JoystickSetVirtualAxis(pad, kStickY, frame >= 60 && frame < 150 ? -32768 : 0);
      session.Step();
      SDL_Delay(2);
    }
    SDL_JoystickClose(pad);
    SDL_JoystickDetachVirtual(index);
  }
  const std::string recorded = trace.str();
  const long frames = std::count(recorded.begin(), recorded.end(), '\n');
  if (frames < kFrames / 2) return Fail("only " + std::to_string(frames) + " frames ran");
  for (const char* line : {" down X\n", " up X\n", " down Right\n", " up Right\n", " down Up\n"})
    if (script.str().find(line) == std::string::npos)
      return Fail(std::string("the script lacks") + line + script.str());
  if (recorded.find("TAmmusRaketti") == std::string::npos) return Fail("the pad fired no rocket");
  if (Replayed(script.str(), frames) != recorded)
    return Fail("the runner's replay differs from the window's trace");
  std::printf("%ld frames played with the pad, recorded and replayed: identical traces\n", frames);
  return 0;
}
