#pragma once
// A replay from its window's opening to its closing: the host, the application and
// the replay's window. The native loop and the page step it as they step a game.
#include <memory>

#include "engine/application.h"
#include "host/host.h"
#include "viewer/replay_form.h"
#include "viewer/replay_timeline.h"

class TReplaySession {
 public:
  // Opens the replay's window on `host`, at the first frame call, playing.
  TReplaySession(std::unique_ptr<THost> host, const TReplayTimeline& timeline);
  ~TReplaySession();
  TReplaySession(const TReplaySession&) = delete;
  TReplaySession& operator=(const TReplaySession&) = delete;

  // Every event waiting, then one tick while it plays. False once the window has closed.
  bool Step() { return application_.Step(); }
  // Whether steps tick now; while paused, nothing happens until an event.
  bool FramesRunning() const { return application_.HasIdleHandlers(); }

  THost& Host() { return *host_; }
  TApplication& Application() { return application_; }
  const TReplayForm& Form() const { return form_; }

 private:
  std::unique_ptr<THost> host_;
  TApplication application_;
  TReplayForm form_;
};
