#pragma once
// The game as netplay knows it: three calls, as GGPO's callbacks are, and a checksum
// of a kept state for the comparison of the two games. Netplay never sees the game's
// state itself: it says which slot to keep a state in and which to go back to.
#include <cstdint>

#include "controls/plane_controls.h"

class TRollbackGame {
 public:
  virtual ~TRollbackGame() = default;
  // Keeps the state between two frames, as it is now, in `slot`, overwriting it.
  virtual void Save(int slot) = 0;
  // Makes the game what it was when `slot` was saved.
  virtual void Restore(int slot) = 0;
  // Plays one frame with both planes' controls.
  virtual void Advance(const TFrameInput& input) = 0;
  // A hash of the state kept in `slot`, the same on every build that plays the same game.
  virtual std::uint64_t Checksum(int slot) const = 0;
};
