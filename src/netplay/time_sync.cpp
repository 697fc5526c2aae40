/*
 * Adds up 30 frames' advantage differences and decides once per window: a sum of 60 or more, an
 * average lead of a frame or more, waits one frame.
 */
#include "netplay/time_sync.h"

bool TTimeSync::Wait(std::int64_t local_advantage, std::int64_t remote_advantage) {
  sum_ += local_advantage - remote_advantage;
  if (++samples_ < kWindow) return false;
  const bool ahead = sum_ >= 2 * std::int64_t{kWindow};
  sum_ = 0;
  samples_ = 0;
  return ahead;
}
