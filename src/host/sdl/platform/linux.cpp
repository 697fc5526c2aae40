// Linux: X11 or Wayland, the C++ library's sleep (precise to well under a millisecond),
// and errors on standard error, which every program has.
#include <SDL.h>
#include <SDL_syswm.h>
#include <X11/Xlib.h>

#include <cstdio>
#include <cstdlib>
#include <functional>
#include <iostream>
#include <stdexcept>
#include <string>
#include <thread>
#include <utility>

#include "host/sdl/native_program.h"
#include "host/sdl/sdl_platform.h"

namespace {

std::function<void(const std::string&)>& DisplayLost() {
  static std::function<void(const std::string&)> lost;
  return lost;
}

// Xlib calls this when the connection to the X server fails, and ends the program itself
// should it return; SDL sets no handler of its own. Whatever SDL was doing is left
// half done, so nothing of it is undone on the way out: no destructors, no atexit.
int OnConnectionLost(Display*) {
  if (auto lost = std::exchange(DisplayLost(), nullptr))
    lost("the display is gone (the connection to the X server closed)");
  std::cout.flush();
  std::fflush(nullptr);
  std::_Exit(1);
}

}  // namespace

void WhenDisplayLost(std::function<void(const std::string& why)> lost) {
  DisplayLost() = std::move(lost);
  XSetIOErrorHandler(OnConnectionLost);
}

void PrepareVideo() {
  if (SDL_getenv("SDL_VIDEODRIVER")) return;  // the user's choice
  // Left to itself SDL falls back to an invisible off-screen "display" when there is none.
  if (!SDL_getenv("DISPLAY") && !SDL_getenv("WAYLAND_DISPLAY"))
    throw std::runtime_error(
        "no display to open the window on (neither DISPLAY nor WAYLAND_DISPLAY is set)");
  SDL_SetHint(SDL_HINT_VIDEODRIVER, "x11,wayland");
}

bool WindowSizeOnDisplay(SDL_Window* window, int& width, int& height) {
  SDL_SysWMinfo info;
  SDL_VERSION(&info.version);
  if (!SDL_GetWindowWMInfo(window, &info) || info.subsystem != SDL_SYSWM_X11) return false;
  ::Window root;
  int x, y;
  unsigned int shown_width, shown_height, border, depth;
  if (!XGetGeometry(info.info.x11.display, info.info.x11.window, &root, &x, &y, &shown_width,
                    &shown_height, &border, &depth))
    return false;
  width = static_cast<int>(shown_width);
  height = static_cast<int>(shown_height);
  return true;
}

void SleepUntil(std::chrono::steady_clock::time_point deadline) {
  std::this_thread::sleep_until(deadline);
}

int ShowingMessages(const std::function<int()>& program) { return program(); }
