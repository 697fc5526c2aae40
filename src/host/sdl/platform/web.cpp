// The web browser: the page's canvas is the only display, the page can be hidden
// (another tab in front) without losing the focus, and the browser's window can
// change size around the canvas.
#include <SDL.h>
#include <emscripten/html5.h>

#include "host/sdl/sdl_platform.h"

namespace {

void PushWindowEvent(Uint8 kind) {
  SDL_Event event{};
  event.type = SDL_WINDOWEVENT;
  event.window.event = kind;
  SDL_PushEvent(&event);
}

// A hidden page is paused as one that lost the focus: SDL already makes a focus loss
// of leaving the page, releasing every held key, but not of hiding it. Watching the
// events as SDL queues them puts the key-ups and the pause before the hiding, in the
// order of a focus loss. Shown again, the page goes on if it still has the focus.
int WatchVisibility(void*, SDL_Event* event) {
  if (event->type != SDL_WINDOWEVENT) return 0;
  if (event->window.event == SDL_WINDOWEVENT_HIDDEN) {
    SDL_ResetKeyboard();
    PushWindowEvent(SDL_WINDOWEVENT_FOCUS_LOST);
  } else if (event->window.event == SDL_WINDOWEVENT_SHOWN && SDL_GetKeyboardFocus()) {
    PushWindowEvent(SDL_WINDOWEVENT_FOCUS_GAINED);
  }
  return 0;
}

// SDL sets the canvas's size again whenever the browser's window changes size, even
// to the size it has, and that clears it: the picture has to be shown again, also
// while the game is paused.
EM_BOOL OnBrowserResize(int, const EmscriptenUiEvent*, void*) {
  PushWindowEvent(SDL_WINDOWEVENT_EXPOSED);
  return EM_FALSE;
}

}  // namespace

// The canvas is where SDL puts it.
bool WindowSizeOnDisplay(SDL_Window*, int&, int&) { return false; }

void PrepareVideo() {
  SDL_AddEventWatch(WatchVisibility, nullptr);
  emscripten_set_resize_callback(EMSCRIPTEN_EVENT_TARGET_WINDOW, nullptr, EM_FALSE,
                                 OnBrowserResize);
}
