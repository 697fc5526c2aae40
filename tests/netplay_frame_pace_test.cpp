#include <gtest/gtest.h>

#include <algorithm>
#include <cmath>

#include "netplay/frame_pace.h"

namespace {

constexpr int kFps = 60, kMost = 4;

// Calls at `hz` a second for `seconds`, each off its beat by up to `jitter_ms` (a fixed
// pattern, the same every run); the frames they were given in all, and the most in one call.
struct TCount {
  int Frames = 0, Most = 0;
};
TCount Play(double hz, int seconds, double jitter_ms) {
  TFramePace pace(kFps, kMost);
  TCount count;
  const int calls = static_cast<int>(std::lround(hz * seconds));
  for (int call = 0; call < calls; ++call) {
    const double wobble = jitter_ms * ((call * 7919) % 11 - 5) / 5.0;
    const int due = pace.Due(1000.0 * call / hz + wobble);
    count.Frames += due;
    count.Most = std::max(count.Most, due);
  }
  return count;
}

TEST(FramePace, SixtyFramesASecondWhateverTheDisplay) {
  const struct {
    double hz, jitter_ms;
    int most;  // frames in one call at most
  } cases[] = {{60, 0, 1},
               {60, 3, 1},
               {75, 2, 1},
               {120, 1, 1},
               {144, 2, 1},
               {240, 0.5, 1},
               {30, 2, 2},
               // A display a little slower than the frames makes one up now and then.
               {59.94, 1, 2}};
  for (const auto& c : cases) {
    const TCount count = Play(c.hz, 10, c.jitter_ms);
    EXPECT_NEAR(count.Frames, 10 * kFps, 1) << c.hz << " Hz";
    EXPECT_EQ(count.Most, c.most) << c.hz << " Hz";
  }
}

TEST(FramePace, AStalledClockCatchesUpNoMoreThanTheMost) {
  TFramePace pace(kFps, kMost);
  EXPECT_EQ(pace.Due(0), 1);
  EXPECT_EQ(pace.Due(5000), kMost);  // a page hidden for five seconds
  // Then on at the rate from where it is, without the rest of what it missed.
  int frames = 0;
  for (int call = 1; call <= 60; ++call) frames += pace.Due(5000 + 1000.0 * call / 60);
  EXPECT_NEAR(frames, 60, 1);
}

TEST(FramePace, CallsBetweenFramesGetNone) {
  TFramePace pace(kFps, kMost);
  EXPECT_EQ(pace.Due(100), 1);
  for (const double now : {100.0, 101.0, 105.0, 108.0}) EXPECT_EQ(pace.Due(now), 0) << now;
  EXPECT_EQ(pace.Due(109), 1);  // half a period early at most
  EXPECT_EQ(pace.Due(116.7), 0);
}

}  // namespace
