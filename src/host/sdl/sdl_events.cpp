#include "host/sdl/sdl_events.h"

#include "host/sdl/sdl_keys.h"

bool TranslateEvent(const SDL_Event& sdl, THostEvent& event) {
  using K = THostEvent::EKind;
  event = {};
  switch (sdl.type) {
    case SDL_QUIT: event.Kind = K::Close; return true;
    case SDL_KEYDOWN:
    case SDL_KEYUP: {
      // The window's key messages go by the layout's key, so Shift and Caps Lock make no
      // difference. SDL also sends the key-up of every held key when the focus goes,
      // so no key stays held across a focus change.
      event.Key = VirtualKeyOf(sdl.key.keysym.sym);
      const TSdlKey* position = KeyAtPosition(sdl.key.keysym.scancode);
      // A key known by position alone (its layout gives no code the game knows) still
      // steers player 1 through the polled keyboard, so a recording must see it too.
      if (event.Key == 0 && !position) return false;
      event.Kind = sdl.type == SDL_KEYDOWN ? K::KeyDown : K::KeyUp;
      event.Repeat = sdl.key.repeat != 0;
      event.KeyName = position ? position->Name : "";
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
