#pragma once
// The pace of the native loop, between two of its steps. Where the presents wait for the
// display's vertical blank, they keep the pace; elsewhere the loop sleeps until the
// display's next refresh (or frame, at a fixed rate) itself. The browser calls each step
// of the page on its own animation frames, so the page has no use for this.
#include <chrono>

class TSdlHost;

class TSdlPacing {
 public:
  // `fps`: frames a second; 0: one per refresh of the display the window is on.
  TSdlPacing(const TSdlHost& host, int fps) : host_(host), fps_(fps) {}

  // While frames run, sleeps until the next frame is due; otherwise until an event comes.
  void Wait(bool frames_running);

 private:
  using Clock = std::chrono::steady_clock;

  Clock::duration Period() const;

  const TSdlHost& host_;
  const int fps_;
  Clock::time_point next_refresh_{};
};
