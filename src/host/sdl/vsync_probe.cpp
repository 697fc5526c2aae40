#include "host/sdl/vsync_probe.h"

#include <algorithm>
#include <cmath>
#include <numeric>
#include <vector>

namespace {

using Seconds = std::chrono::duration<double>;

// The first presents may return at once while the driver still has free buffers.
constexpr int kWarmUp = 3;
constexpr int kTimed = 8;
// How closely the mean interval must match the period: a display reporting 60 Hz
// may refresh at 59.94, one reporting 59 (as Windows does for 59.94) at 59.94 too.
constexpr double kTolerance = 0.02;
// How far each interval may stray from the period.
constexpr double kSteadiness = 0.10;

}  // namespace

bool PresentsWaitForVsync(int refresh_hz, const std::function<void()>& present,
                          const std::function<TProbeClock::time_point()>& now) {
  if (refresh_hz <= 0) return false;
  const double period = 1.0 / refresh_hz;
  for (int i = 0; i < kWarmUp; ++i) present();
  std::vector<double> intervals;
  TProbeClock::time_point last = now();
  for (int i = 0; i < kTimed; ++i) {
    present();
    const TProbeClock::time_point time = now();
    intervals.push_back(Seconds(time - last).count());
    last = time;
    // Far quicker than a refresh: nothing waits for one, and looking on costs start-up time.
    if (intervals.back() < period / 2) return false;
  }
  // The longest may be a missed refresh on a busy machine; the others make the mean (SDL's
  // stand-in wait keeps to its beat on average, each present a little late or early).
  std::sort(intervals.begin(), intervals.end());
  intervals.pop_back();
  const bool steady = std::all_of(intervals.begin(), intervals.end(), [period](double interval) {
    return std::abs(interval - period) <= kSteadiness * period;
  });
  const double mean = std::accumulate(intervals.begin(), intervals.end(), 0.0) /
                      static_cast<double>(intervals.size());
  // SDL's stand-in wait, in whole milliseconds: 16 ms for 60 Hz. Where that is the period
  // itself (50 Hz, 100 Hz) it paces exactly as a refresh would, and counts as one.
  const double sdl_wait = std::floor(1000.0 / refresh_hz) / 1000.0;
  return steady && std::abs(mean - period) <= kTolerance * period &&
         std::abs(mean - period) <= std::abs(mean - sdl_wait);
}
