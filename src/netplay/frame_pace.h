#pragma once
// Netplay's 60 frames a second on a clock that calls at its own pace: the browser's
// animation frames (60, 120 or 144 a second, or none for a hidden page) or a timer.
// Whoever calls asks how many frames are due now. A frame may come up to half a period
// early, so that a display at the frame rate, whose calls jitter around the period, gets
// exactly one a call; the frames still average the rate, never running ahead of it.
class TFramePace {
 public:
  // At most `most` frames a call: a clock that stalled (a hidden page, a busy machine)
  // does not catch up on all it missed, which the other side's time sync would undo.
  TFramePace(int fps, int most) : period_ms_(1000.0 / fps), most_(most) {}

  // The frames due at `now_ms` (any clock in milliseconds that never goes back).
  int Due(double now_ms);

 private:
  double period_ms_;
  int most_;
  bool started_ = false;
  double next_ms_ = 0;  // when the next frame is due
};
