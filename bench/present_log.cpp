// Preloaded into a program (LD_PRELOAD) to count its frames from outside: notes
// the wall-clock time of every present, on the window's surface
// (SDL_UpdateWindowSurface) or through a renderer (SDL_RenderPresent, which
// waits for the vertical blank where the display has one) and, when the program
// exits, writes them to the file named by PRESENT_LOG, one a line: the seconds,
// then "surface" or "renderer". The program itself is not changed.
#include <SDL.h>
#include <dlfcn.h>

#include <chrono>
#include <cstdio>
#include <cstdlib>
#include <vector>

namespace {

struct TPresent {
  double Time;
  const char* Path;
};

struct TPresentLog {
  std::vector<TPresent> Presents;

  TPresentLog() { Presents.reserve(1 << 16); }
  ~TPresentLog() {
    const char* path = std::getenv("PRESENT_LOG");
    FILE* out = path ? std::fopen(path, "w") : nullptr;
    if (!out) return;
    for (const TPresent& present : Presents)
      std::fprintf(out, "%.6f %s\n", present.Time, present.Path);
    std::fclose(out);
  }
  void Note(const char* path) {
    using std::chrono::system_clock;
    Presents.push_back(
        {std::chrono::duration<double>(system_clock::now().time_since_epoch()).count(), path});
  }
};

TPresentLog presents;

// The function of the real SDL that `name` stands for.
template <typename TFunction>
TFunction* Real(const char* name) {
  return reinterpret_cast<TFunction*>(dlsym(RTLD_NEXT, name));
}

}  // namespace

extern "C" int SDL_UpdateWindowSurface(SDL_Window* window) {
  static const auto real = Real<int(SDL_Window*)>("SDL_UpdateWindowSurface");
  presents.Note("surface");
  return real(window);
}

// Noted when the present returns: after the wait for the vertical blank, if any.
extern "C" void SDL_RenderPresent(SDL_Renderer* renderer) {
  static const auto real = Real<void(SDL_Renderer*)>("SDL_RenderPresent");
  real(renderer);
  presents.Note("renderer");
}
