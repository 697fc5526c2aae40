#pragma once
// The codes of the keys held down, by position. A key is released with the code it
// was pressed with: its layout may have changed meanwhile (a layout switch, or a
// release seen only later because another program held the keyboard), and a code
// that went down must come up, or the game holds it forever.
#include <SDL.h>

#include <array>
#include <cstdint>

class TSdlKeyboard {
 public:
  // The virtual-key code of a press (or a repeat) of the key at `scancode` whose layout
  // gives `keycode`; 0 for keys the game has no use for.
  std::uint16_t Press(SDL_Scancode scancode, SDL_Keycode keycode);
  // The code the key's press gave; 0 when no press was seen.
  std::uint16_t Release(SDL_Scancode scancode);

 private:
  std::array<std::uint16_t, SDL_NUM_SCANCODES> held_{};
};
