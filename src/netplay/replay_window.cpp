/*
 * Keeps the newest sequence taken and a 64-bit mask of those just behind it, shifting the mask as
 * newer numbers arrive.
 */
#include "netplay/replay_window.h"

bool TReplayWindow::Take(std::uint32_t sequence) {
  if (sequence == 0) return false;
  if (sequence > newest_) {
    const std::uint32_t ahead = sequence - newest_;
    // Newest 10, take 12: the mask shifts by 2 and bit 0 marks 12; a jump of 64 or more clears it
    // instead of shifting by its full width.
    seen_ = ahead >= kWindow ? 0 : seen_ << ahead;
    seen_ |= 1;
    newest_ = sequence;
    return true;
  }
  const std::uint32_t behind = newest_ - sequence;
  if (behind >= kWindow || (seen_ >> behind & 1) != 0) return false;
  seen_ |= std::uint64_t{1} << behind;
  return true;
}
