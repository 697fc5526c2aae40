// Preloaded into a program (LD_PRELOAD) to count its frames from outside: notes
// the wall-clock time of every SDL_UpdateWindowSurface call and, when the
// program exits, writes them, one number of seconds a line, to the file named
// by PRESENT_LOG. The program itself is not changed.
#include <SDL.h>
#include <dlfcn.h>

#include <chrono>
#include <cstdio>
#include <cstdlib>
#include <vector>

namespace {

struct TPresentLog {
  std::vector<double> Times;

  TPresentLog() { Times.reserve(1 << 16); }
  ~TPresentLog() {
    const char* path = std::getenv("PRESENT_LOG");
    FILE* out = path ? std::fopen(path, "w") : nullptr;
    if (!out) return;
    for (const double t : Times) std::fprintf(out, "%.6f\n", t);
    std::fclose(out);
  }
};

TPresentLog presents;

}  // namespace

extern "C" int SDL_UpdateWindowSurface(SDL_Window* window) {
  using TUpdate = int (*)(SDL_Window*);
  static const auto real = reinterpret_cast<TUpdate>(dlsym(RTLD_NEXT, "SDL_UpdateWindowSurface"));
  presents.Times.push_back(
      std::chrono::duration<double>(std::chrono::system_clock::now().time_since_epoch()).count());
  return real(window);
}
