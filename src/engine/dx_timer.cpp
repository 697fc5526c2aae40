/*
 * Runs OnTimer from the application's idle pass. Start registers DoTimer as this timer's idle
 * handler and Stop removes it. With ActiveOnly, a focus listener removes the handler or adds it
 * back as activity changes. While loading, SetEnabled only stores the flag; Loaded starts the
 * timer.
 */
#include "engine/dx_timer.h"

#include <algorithm>

TDXTimer::TDXTimer(TApplication& application) : application_(application) {
  application_.AddActiveListener(this, [this](bool active) { AppActiveChanged(active); });
}

TDXTimer::~TDXTimer() {
  Stop();
  application_.RemoveActiveListener(this);
}

void TDXTimer::SetEnabled(bool value) {
  if (value == enabled_) return;
  enabled_ = value;
  if (loading_) return;
  if (value)
    Start();
  else
    Stop();
}

void TDXTimer::Loaded() {
  loading_ = false;
  if (enabled_) Start();
}

void TDXTimer::Start() {
  // TListeners::Add appends even under an existing owner, so stopping first prevents two idle
  // handlers for one timer.
  Stop();
  old_time_ = application_.Host().Milliseconds();
  running_ = true;
  Hand();
}

void TDXTimer::Stop() {
  if (!running_) return;
  application_.RemoveIdleHandler(this);
  running_ = false;
}

void TDXTimer::Hand() {
  // While inactive the handler stays unregistered; AppActiveChanged adds it once the application
  // is active again.
  if (ActiveOnly && !application_.Active()) return;
  application_.AddIdleHandler(this, [this] { DoTimer(); });
}

void TDXTimer::AppActiveChanged(bool active) {
  if (!running_ || !ActiveOnly) return;
  if (active) {
    // No catching up on the time spent inactive.
    old_time_ = application_.Host().Milliseconds();
    Hand();
  } else {
    application_.RemoveIdleHandler(this);
  }
}

void TDXTimer::AddTickListener(const void* owner, std::function<void()> listener) {
  tick_listeners_.Add(owner, std::move(listener));
}

void TDXTimer::RemoveTickListener(const void* owner) { tick_listeners_.Remove(owner); }

void TDXTimer::DoTimer() {
  const std::uint32_t now = application_.Host().Milliseconds();
  // The unsigned subtraction still gives the elapsed time when the millisecond counter wraps. A
  // zero gap is raised to 1; for example, two passes in the same millisecond report a lag of 1.
  const std::uint32_t lag = std::max<std::uint32_t>(now - old_time_, 1);
  old_time_ = now;
  try {
    if (OnTimer) OnTimer(*this, static_cast<std::int32_t>(lag));
  } catch (...) {
    // Tick listeners hear of a failed tick too. The exception then continues to Idle, whose Guard
    // shows it.
    tick_listeners_.Call();
    throw;
  }
  tick_listeners_.Call();
}
