#pragma once
// The frame timer: while it runs (and, with ActiveOnly, while the application
// is active) its OnTimer fires on every idle pass of the message loop.
#include <cstdint>
#include <functional>

#include "engine/application.h"
#include "engine/listeners.h"

class TDXTimer {
 public:
  explicit TDXTimer(TApplication& application);
  ~TDXTimer();
  TDXTimer(const TDXTimer&) = delete;
  TDXTimer& operator=(const TDXTimer&) = delete;

  bool Enabled() const { return enabled_; }
  // A new value while loading is only stored; afterwards true starts and false stops.
  void SetEnabled(bool value);
  // The end of loading: a timer that is Enabled starts.
  void Loaded();
  bool Running() const { return running_; }

  bool ActiveOnly = true;
  // Fires on every idle pass, the game's only pace. LagCount: the milliseconds since the
  // last tick, at least 1.
  std::function<void(TDXTimer& Sender, std::int32_t LagCount)> OnTimer;
  // `owner` is told after every OnTimer call, also one that failed, until it is removed
  // (a recording counts the calls).
  void AddTickListener(const void* owner, std::function<void()> listener);
  void RemoveTickListener(const void* owner);

  // One idle pass: fires OnTimer when a tick is due.
  void DoTimer();

 private:
  void Start();
  void Stop();
  void Hand();  // gives the frame callback to the message loop, if the application lets it run
  void AppActiveChanged(bool active);

  TApplication& application_;
  bool enabled_ = false;
  bool loading_ = true;
  bool running_ = false;
  std::uint32_t old_time_ = 0;
  TListeners<> tick_listeners_;
};
