#pragma once
// One plane's controls by frame, from a first frame kept to the last one known;
// frames before the first kept are forgotten.
#include <cstdint>
#include <deque>

#include "controls/plane_controls.h"

class TInputQueue {
 public:
  // Frames First() to End()-1 are known.
  std::int64_t First() const { return first_; }
  std::int64_t End() const { return first_ + static_cast<std::int64_t>(controls_.size()); }
  bool Has(std::int64_t frame) const { return frame >= first_ && frame < End(); }
  const TPlaneControls& At(std::int64_t frame) const {
    return controls_[static_cast<std::size_t>(frame - first_)];
  }
  TPlaneControls& At(std::int64_t frame) {
    return controls_[static_cast<std::size_t>(frame - first_)];
  }
  void Push(const TPlaneControls& controls) { controls_.push_back(controls); }
  // Forgets the frames before `frame`.
  void ForgetBefore(std::int64_t frame) {
    for (; first_ < frame && !controls_.empty(); ++first_) controls_.pop_front();
  }

 private:
  std::int64_t first_ = 0;
  std::deque<TPlaneControls> controls_;
};
