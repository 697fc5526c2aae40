#include "netplay/frame_pace.h"

int TFramePace::Due(double now_ms) {
  if (!started_) {
    started_ = true;
    next_ms_ = now_ms;
  }
  int due = 0;
  while (due < most_ && now_ms >= next_ms_ - period_ms_ / 2) {
    ++due;
    next_ms_ += period_ms_;
  }
  // Behind by more than the most a call: what is missed stays missed.
  if (now_ms >= next_ms_ - period_ms_ / 2) next_ms_ = now_ms + period_ms_;
  return due;
}
