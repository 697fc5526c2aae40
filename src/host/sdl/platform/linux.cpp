// Linux: X11 or Wayland, the C++ library's sleep (precise to well under a millisecond),
// and errors on standard error, which every program has.
#include <SDL.h>
#include <SDL_syswm.h>
#include <X11/Xlib.h>

#include <functional>
#include <stdexcept>
#include <thread>

#include "host/sdl/sdl_platform.h"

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
