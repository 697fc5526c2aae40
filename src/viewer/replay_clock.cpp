/*
 * Steps through a recording's frame calls at a variable speed. Tick adds the speed in quarter
 * frames and moves forward by whole frames, stopping paused at the last frame. Step and SeekTo
 * move directly, and ReplayCaption shows the position, the speed and whether it is paused.
 */
#include "viewer/replay_clock.h"

#include <algorithm>
#include <cstdio>

namespace {

// 1 quarter is 1/4x, 4 is 1x and 32 is 8x.
constexpr int kSlowest = 1, kFastest = 32;  // in quarter frame calls per tick

// "m:ss.cc" of a frame call, counted from the start of the recording.
std::string Time(std::int64_t frame) {
  // 12345 hundredths gives minutes 12345 / 6000 = 2, seconds 123 % 60 = 3 and hundredths 45, so
  // "2:03.45".
  const std::int64_t hundredths = frame * 100 / TReplayClock::kFramesPerSecond;
  char text[32];
  std::snprintf(text, sizeof text, "%lld:%02lld.%02lld", static_cast<long long>(hundredths / 6000),
                static_cast<long long>(hundredths / 100 % 60),
                static_cast<long long>(hundredths % 100));
  return text;
}

}  // namespace

// A recording of 0 or 1 frames has last_ 0 and starts paused.
TReplayClock::TReplayClock(std::int64_t frames) : last_(std::max<std::int64_t>(frames - 1, 0)) {
  paused_ = frame_ == last_;
}

void TReplayClock::Tick() {
  if (paused_) return;
  // At 1/2x (2 quarters), every second tick fills 4 quarters and moves one frame; the remainder
  // carries over.
  partial_ += quarters_;
  SeekTo(frame_ + partial_ / 4);
  partial_ %= 4;
}

void TReplayClock::TogglePause() {
  if (!paused_) {
    paused_ = true;
    return;
  }
  // Resuming at the end plays again from the start.
  if (frame_ == last_) frame_ = 0;
  paused_ = frame_ == last_;  // a recording of one frame call has nowhere to go
  partial_ = 0;
}

void TReplayClock::SeekTo(std::int64_t frame) {
  frame_ = std::clamp<std::int64_t>(frame, 0, last_);
  if (frame_ == last_) paused_ = true;
}

void TReplayClock::Step(std::int64_t frames) {
  paused_ = true;
  SeekTo(frame_ + frames);
}

void TReplayClock::Faster() { quarters_ = std::min(quarters_ * 2, kFastest); }
void TReplayClock::Slower() { quarters_ = std::max(quarters_ / 2, kSlowest); }

std::string TReplayClock::Speed() const {
  // 8 quarters gives "2x", 2 gives "1/2x" and 1 gives "1/4x".
  return quarters_ >= 4 ? std::to_string(quarters_ / 4) + "x"
                        : "1/" + std::to_string(4 / quarters_) + "x";
}

std::string ReplayCaption(const TReplayClock& clock) {
  return "TwinFire replay " + Time(clock.Frame()) + " / " + Time(clock.LastFrame()) + "  frame " +
         std::to_string(clock.Frame()) + " / " + std::to_string(clock.LastFrame()) + "  " +
         clock.Speed() + (clock.Paused() ? "  paused" : "");
}
