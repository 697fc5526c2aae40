// The floor of any windowed game on these machines: a 640 x 480 SDL2 window that
// only clears and presents, built the way the game's host is (the window's own
// surface, copied to X11 directly) and paced the same way (to the display's
// refresh rate, 60 Hz where the display reports none, by sleeping to absolute
// deadlines). It clears to dark grey so that its first frame can be seen from
// outside. Runs until the window is closed (or SIGTERM).
#include <SDL.h>

#include <chrono>
#include <cstdio>
#include <thread>

int main() {
  SDL_SetMainReady();  // its own main is the entry point, as the game's is (SDL_MAIN_HANDLED)
  SDL_SetHint(SDL_HINT_FRAMEBUFFER_ACCELERATION, "0");
  if (SDL_Init(SDL_INIT_VIDEO) != 0) {
    std::fprintf(stderr, "SDL_Init: %s\n", SDL_GetError());
    return 1;
  }
  SDL_Window* window = SDL_CreateWindow("Minimal SDL2", 192, 107, 640, 480, 0);
  if (!window) {
    std::fprintf(stderr, "SDL_CreateWindow: %s\n", SDL_GetError());
    return 1;
  }
  SDL_DisplayMode mode{};
  const int hz = SDL_GetCurrentDisplayMode(SDL_GetWindowDisplayIndex(window), &mode) == 0 &&
                         mode.refresh_rate > 0
                     ? mode.refresh_rate
                     : 60;
  using Clock = std::chrono::steady_clock;
  const auto period =
      std::chrono::duration_cast<Clock::duration>(std::chrono::duration<double>(1.0 / hz));
  Clock::time_point next = Clock::now();
  for (;;) {
    SDL_Event event;
    while (SDL_PollEvent(&event))
      if (event.type == SDL_QUIT) {
        SDL_DestroyWindow(window);
        SDL_Quit();
        return 0;
      }
    SDL_Surface* surface = SDL_GetWindowSurface(window);
    if (!surface) {
      std::fprintf(stderr, "SDL_GetWindowSurface: %s\n", SDL_GetError());
      return 1;
    }
    SDL_FillRect(surface, nullptr, SDL_MapRGB(surface->format, 0x20, 0x20, 0x20));
    next += period;
    if (next < Clock::now()) next = Clock::now();
    std::this_thread::sleep_until(next);
    SDL_UpdateWindowSurface(window);
  }
}
