// Player 2's keys arrive as the window's key messages and are kept as flags.
#include "game/form1.h"
#include "input/key_assigns.h"

namespace {

// Five independent tests, in this order; each key sets only its own flag.
void SetFlags(TForm1& form, std::uint16_t key, bool held) {
  if (key == VK_W) form.Nylos2 = held;
  if (key == VK_S) form.Nalas2 = held;
  if (key == VK_A) form.Nvasen2 = held;
  if (key == VK_D) form.Noikea2 = held;
  if (key == VK_Q) form.Nammu2 = held;
}

}  // namespace

void TForm1::FormKeyDown(std::uint16_t& Key) { SetFlags(*this, Key, true); }

void TForm1::FormKeyUp(std::uint16_t& Key) { SetFlags(*this, Key, false); }
