// The floor of any SDL2 page here: the browser's counterpart of minimal_sdl.cpp,
// built the way the game's page is. A 640 x 480 canvas that is cleared to dark grey
// and presented once per animation frame, through the window's own surface as the
// game's host does.
#include <SDL.h>
#include <emscripten.h>

#include <cstdio>

namespace {

SDL_Window* window = nullptr;

void Frame() {
  SDL_Event event;
  while (SDL_PollEvent(&event)) {
  }
  SDL_Surface* surface = SDL_GetWindowSurface(window);
  if (!surface) {
    std::fprintf(stderr, "SDL_GetWindowSurface: %s\n", SDL_GetError());
    emscripten_cancel_main_loop();
    return;
  }
  SDL_FillRect(surface, nullptr, SDL_MapRGB(surface->format, 0x20, 0x20, 0x20));
  SDL_UpdateWindowSurface(window);
}

}  // namespace

int main() {
  SDL_SetMainReady();
  if (SDL_Init(SDL_INIT_VIDEO) != 0) {
    std::fprintf(stderr, "SDL_Init: %s\n", SDL_GetError());
    return 1;
  }
  window = SDL_CreateWindow("Minimal SDL2", SDL_WINDOWPOS_UNDEFINED, SDL_WINDOWPOS_UNDEFINED, 640,
                            480, 0);
  if (!window) {
    std::fprintf(stderr, "SDL_CreateWindow: %s\n", SDL_GetError());
    return 1;
  }
  // 0 frames per second: one call per animation frame; the loop never returns here.
  emscripten_set_main_loop(Frame, 0, 1);
}
