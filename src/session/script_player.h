#pragma once
// Plays an input script into the game headless, one frame call at a time: the
// events of a call are delivered just before it, and an `unready` event makes
// that one call find the surface lost. The runner plays every script this way.
#include <cstddef>
#include <cstdint>
#include <functional>
#include <vector>

#include "host/headless/headless_host.h"
#include "replay/input_script.h"

class TSession;

class TScriptPlayer {
 public:
  // `host` is the session's.
  TScriptPlayer(THeadlessHost& host, TSession& session, std::vector<TScriptEvent> script);

  // Delivers the events of the next frame call, then makes the call (one step).
  void Frame();
  // The same, but `call` makes the call in place of the step: it handles the events
  // delivered and does with the frame what it will.
  void Frame(const std::function<void()>& call);
  // The number of frame calls made so far.
  std::int64_t Frames() const { return frames_; }

 private:
  THeadlessHost& host_;
  TSession& session_;
  std::vector<TScriptEvent> script_;
  std::size_t next_ = 0;
  std::int64_t frames_ = 0;
};
