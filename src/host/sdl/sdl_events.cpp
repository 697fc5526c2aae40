#include "host/sdl/sdl_events.h"

#include "host/sdl/sdl_keys.h"

bool TranslateEvent(const SDL_Event& sdl, TSdlKeyboard& keyboard, THostEvent& event) {
  using K = THostEvent::EKind;
  event = {};
  switch (sdl.type) {
    case SDL_QUIT: event.Kind = K::Close; return true;
    case SDL_KEYDOWN:
    case SDL_KEYUP: {
      // The window's key messages go by what the layout gives, so Shift and Caps Lock make
      // no difference. SDL also sends the key-up of every held key when the focus goes,
      // so no key stays held across a focus change.
      const SDL_Keysym& key = sdl.key.keysym;
      const bool down = sdl.type == SDL_KEYDOWN;
      event.Key = down ? keyboard.Press(key.scancode, key.sym) : keyboard.Release(key.scancode);
      if (event.Key == 0) return false;
      event.Kind = down ? K::KeyDown : K::KeyUp;
      event.Repeat = sdl.key.repeat != 0;
      // As the key went, not as the keyboard is when the event is handled: queued events
      // keep their own Shift.
      event.Shift = (key.mod & KMOD_SHIFT) != 0;
      return true;
    }
    case SDL_WINDOWEVENT:
      switch (sdl.window.event) {
        case SDL_WINDOWEVENT_FOCUS_GAINED: event.Kind = K::FocusGained; return true;
        case SDL_WINDOWEVENT_FOCUS_LOST: event.Kind = K::FocusLost; return true;
        case SDL_WINDOWEVENT_EXPOSED: event.Kind = K::Exposed; return true;
        case SDL_WINDOWEVENT_CLOSE: event.Kind = K::Close; return true;
        case SDL_WINDOWEVENT_SIZE_CHANGED:
          event.Kind = K::Resized;
          event.Width = sdl.window.data1;
          event.Height = sdl.window.data2;
          return true;
        default: return false;
      }
    default: return false;
  }
}
