// Start-up time as a user sees it: from starting a program to the moment the
// X server shows its first frame. Starts PROGRAM, watches for a top-level window
// named CAPTION and reads one pixel of it every half millisecond until that pixel
// has the colour RRGGBB; prints the milliseconds it took, then ends the program
// with SIGTERM. Nothing in the program is changed or told.
//
//   first-frame CAPTION X Y RRGGBB PROGRAM [ARGS...]
#include <X11/Xlib.h>
#include <X11/Xutil.h>
#include <signal.h>
#include <sys/wait.h>
#include <unistd.h>

#include <chrono>
#include <cstdio>
#include <cstdlib>
#include <cstring>
#include <thread>

namespace {

// A window not mapped yet cannot be read: the read fails and we look again.
int IgnoreErrors(Display*, XErrorEvent*) { return 0; }

Window FindWindow(Display* display, const char* caption) {
  Window root = 0, parent = 0, *children = nullptr, found = 0;
  unsigned count = 0;
  if (!XQueryTree(display, DefaultRootWindow(display), &root, &parent, &children, &count)) return 0;
  for (unsigned i = 0; i < count && !found; ++i) {
    char* name = nullptr;
    if (XFetchName(display, children[i], &name) && name) {
      if (std::strcmp(name, caption) == 0) found = children[i];
      XFree(name);
    }
  }
  if (children) XFree(children);
  return found;
}

bool Shows(Display* display, Window window, int x, int y, unsigned long colour) {
  XImage* image = XGetImage(display, window, x, y, 1, 1, AllPlanes, ZPixmap);
  if (!image) return false;
  const unsigned long pixel = XGetPixel(image, 0, 0) & 0xFFFFFF;
  XDestroyImage(image);
  return pixel == colour;
}

}  // namespace

int main(int argc, char** argv) {
  if (argc < 6) {
    std::fprintf(stderr, "usage: %s CAPTION X Y RRGGBB PROGRAM [ARGS...]\n", argv[0]);
    return 2;
  }
  const char* caption = argv[1];
  const int x = std::atoi(argv[2]), y = std::atoi(argv[3]);
  const unsigned long colour = std::strtoul(argv[4], nullptr, 16);
  Display* display = XOpenDisplay(nullptr);
  if (!display) {
    std::fprintf(stderr, "first-frame: cannot open the display\n");
    return 1;
  }
  XSetErrorHandler(IgnoreErrors);

  using Clock = std::chrono::steady_clock;
  const Clock::time_point start = Clock::now();
  const pid_t child = fork();
  if (child == 0) {
    execvp(argv[5], argv + 5);
    std::perror("first-frame: exec");
    _exit(127);
  }
  const Clock::time_point give_up = start + std::chrono::seconds(10);
  Window window = 0;
  bool seen = false;
  while (!seen && Clock::now() < give_up && waitpid(child, nullptr, WNOHANG) == 0) {
    if (!window) window = FindWindow(display, caption);
    seen = window && Shows(display, window, x, y, colour);
    if (!seen) std::this_thread::sleep_for(std::chrono::microseconds(500));
  }
  const double ms = std::chrono::duration<double, std::milli>(Clock::now() - start).count();
  kill(child, SIGTERM);
  waitpid(child, nullptr, 0);
  XCloseDisplay(display);
  if (!seen) {
    std::fprintf(stderr, "first-frame: no frame with #%06lx at (%d, %d) seen\n", colour, x, y);
    return 1;
  }
  std::printf("%.1f\n", ms);
  return 0;
}
