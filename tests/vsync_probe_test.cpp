// Telling a present that waits for the vertical blank from one that does not, on a
// fake clock: each kind of present below moves the clock as that present would.
#include "host/sdl/vsync_probe.h"

#include <gtest/gtest.h>

#include <chrono>
#include <cmath>
#include <functional>

namespace {

using std::chrono::duration;
using std::chrono::duration_cast;

// Drawing and handing over a picture before any wait.
constexpr double kWork = 0.0003;

struct TFakeDisplay {
  double time = 0;  // seconds
  int presents = 0;
  std::uint32_t sdl_last_present = 0;  // SDL's stand-in wait: its last beat in milliseconds

  TProbeClock::time_point Now() const {
    return TProbeClock::time_point(duration_cast<TProbeClock::duration>(duration<double>(time)));
  }

  // Waits for the next refresh of a display refreshing `hz` times a second, a few
  // microseconds late, now and then `missed` refreshes later.
  void Vsync(double hz, int missed_every = 0) {
    ++presents;
    time += kWork;
    const double period = 1 / hz;
    time = (std::ceil(time / period) + (missed_every && presents % missed_every == 0)) * period;
    time += 0.000004 * (presents % 5);
  }
  void Instant() {
    ++presents;
    time += kWork;
  }
  // Work that takes 10 to 23 ms, the presents themselves instant.
  void Busy() {
    ++presents;
    time += 0.010 + 0.001 * (presents * 7 % 14);
  }
  // What SDL 2.26 does per present when it cannot wait for the vertical blank: sleeps to
  // the next multiple of 1000 / rate whole milliseconds, on its millisecond clock; a sleep
  // ends up to 0.3 ms late.
  void SdlWait(int reported_hz) {
    ++presents;
    time += kWork;
    const std::uint32_t interval =
        1000 / static_cast<std::uint32_t>(reported_hz ? reported_hz : 60);
    const auto ticks = [this] { return static_cast<std::uint32_t>(time * 1000); };
    std::uint32_t now = ticks();
    if (now - sdl_last_present < interval) {
      time += (interval - (now - sdl_last_present)) / 1000.0 + 0.0001 * (presents % 4);
      now = ticks();
    }
    const std::uint32_t elapsed = now - sdl_last_present;
    if (!sdl_last_present || elapsed > 1000)
      sdl_last_present = now;
    else
      sdl_last_present += elapsed / interval * interval;
  }
};

TEST(VsyncProbe, OnlyPresentsThatKeepToTheRefreshCount) {
  const struct {
    const char* present;
    int reported_hz;
    std::function<void(TFakeDisplay&)> present_one;
    bool vsync;
    int most_presents;  // how many pictures finding out may take
  } cases[] = {
      {"vsync at 60 Hz", 60, [](TFakeDisplay& d) { d.Vsync(60); }, true, 11},
      {"vsync at 59.94 Hz, reported as 60", 60, [](TFakeDisplay& d) { d.Vsync(59.94); }, true, 11},
      {"vsync at 59.94 Hz, reported as 59", 59, [](TFakeDisplay& d) { d.Vsync(59.94); }, true, 11},
      {"vsync at 144 Hz", 144, [](TFakeDisplay& d) { d.Vsync(143.9); }, true, 11},
      {"vsync at 50 Hz", 50, [](TFakeDisplay& d) { d.Vsync(50); }, true, 11},
      {"vsync, a refresh missed now and then", 60, [](TFakeDisplay& d) { d.Vsync(60, 9); }, true,
       11},
      {"vsync at 75 Hz, reported as 60", 60, [](TFakeDisplay& d) { d.Vsync(75); }, false, 11},
      {"instant", 60, [](TFakeDisplay& d) { d.Instant(); }, false, 4},
      {"busy, unsteady", 60, [](TFakeDisplay& d) { d.Busy(); }, false, 11},
      {"SDL's wait at 60 Hz", 60, [](TFakeDisplay& d) { d.SdlWait(60); }, false, 11},
      {"SDL's wait at 59 Hz", 59, [](TFakeDisplay& d) { d.SdlWait(59); }, false, 11},
      {"SDL's wait at 165 Hz", 165, [](TFakeDisplay& d) { d.SdlWait(165); }, false, 11},
      {"SDL's wait on a display of 0 Hz", 0, [](TFakeDisplay& d) { d.SdlWait(0); }, false, 0},
      {"vsync on a display reporting 0 Hz", 0, [](TFakeDisplay& d) { d.Vsync(60); }, false, 0},
  };
  for (const auto& c : cases) {
    SCOPED_TRACE(c.present);
    TFakeDisplay display;
    display.time = 12.3456;  // no refresh or millisecond lines up with the start
    const bool vsync = PresentsWaitForVsync(
        c.reported_hz, [&] { c.present_one(display); }, [&] { return display.Now(); });
    EXPECT_EQ(vsync, c.vsync);
    EXPECT_LE(display.presents, c.most_presents);
  }
}

}  // namespace
