#include "host/sdl/sdl_pacing.h"

#include <SDL.h>

#include "host/sdl/sdl_host.h"
#include "host/sdl/sdl_platform.h"

TSdlPacing::Clock::duration TSdlPacing::Period() const {
  // A display of unknown rate is taken for the usual 60 Hz.
  const int hz = fps_ ? fps_ : host_.RefreshHz() > 0 ? host_.RefreshHz() : 60;
  return std::chrono::duration_cast<Clock::duration>(std::chrono::duration<double>(1.0 / hz));
}

void TSdlPacing::Wait(bool frames_running) {
  if (!frames_running) {
    SDL_WaitEvent(nullptr);  // leaves the event in the queue for the next step
    return;
  }
  if (host_.PresentsOnVsync()) {
    // The presents keep the pace. Should they stop waiting (a hidden window on some
    // systems), this keeps the loop from spinning: at most two frames per refresh.
    SleepUntil(host_.LastVsyncPresent() + Period() / 2);
    return;
  }
  // Absolute deadlines, so the pace does not drift; a stall (or a pause, or the time
  // the presentation took to be chosen) starts a new beat instead of a burst of frames
  // to catch up.
  const Clock::time_point now = Clock::now();
  next_refresh_ += Period();
  if (next_refresh_ < now) next_refresh_ = now;
  SleepUntil(next_refresh_);
}
