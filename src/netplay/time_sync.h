#pragma once
// Keeps the two games' clocks together, as GGPO does: each side knows how far it is
// ahead of what it last heard of the other (its advantage) and hears the other's; half
// the difference is how far it runs ahead. A side ahead by a frame or more on average
// over a window waits one frame, now and then, rather than making the other predict.
#include <cstdint>

class TTimeSync {
 public:
  static constexpr int kWindow = 30;

  // One frame's look; whether to wait this frame.
  bool Wait(std::int64_t local_advantage, std::int64_t remote_advantage);

 private:
  std::int64_t sum_ = 0;  // of twice the lead over the window so far
  int samples_ = 0;
};
