/*
 * Turns the keys held right now into input states.
 */
#include "engine/dx_input.h"

void TDXInput::Poll() {
  InputStates = {};
  if (!Keyboard.Enabled || (ActiveOnly && !host_.IsForeground())) return;
  std::bitset<256> down;
  host_.ReadKeyboard(down);
  for (int state = 0; state < InputStateCount; ++state) {
    for (const std::int32_t code : Keyboard.Assigns[state]) {
      // Codes outside 1..255, such as the 0 of an empty slot, are skipped; one held key is enough
      // for its state.
      if (code >= 1 && code <= 255 && down[code]) {
        InputStates.Set(static_cast<TDXInputState>(state));
        break;
      }
    }
  }
}
