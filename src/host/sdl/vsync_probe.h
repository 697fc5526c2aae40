#pragma once
// Whether presenting a picture waits for the display's vertical blank, told by timing
// presents rather than by what the driver claims: SDL's software renderer claims vsync it
// does not have, and where a driver cannot wait, SDL itself sleeps 1000/refresh whole
// milliseconds per present, which only looks like a refresh.
#include <chrono>
#include <functional>

using TProbeClock = std::chrono::steady_clock;

// Presents a few pictures (`present` shows one, `now` reads the clock) and says whether
// the presents keep to the refresh of a display that reports `refresh_hz` (0: unknown,
// as virtual displays say, which counts as no vertical blank and presents nothing).
bool PresentsWaitForVsync(int refresh_hz, const std::function<void()>& present,
                          const std::function<TProbeClock::time_point()>& now);
