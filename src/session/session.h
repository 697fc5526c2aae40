#pragma once
// One game from start to end: the host it runs on, the application, the main
// window and, when asked for, the recording of it. Every way of playing the game
// (the window, the browser page, the headless runner, the tests) makes one and
// steps it; only what drives the steps differs.
#include <iosfwd>
#include <memory>
#include <optional>

#include "engine/application.h"
#include "game/form1.h"
#include "host/host.h"
#include "replay/session_recorder.h"

// Where a recording of a session goes; either may be null, both null records nothing.
struct TSessionRecording {
  std::ostream* Script = nullptr;  // the key events as an input script
  std::ostream* Trace = nullptr;   // the trace of every frame call
};

class TSession {
 public:
  // Builds the main window on `host` and shows it: from here on the game runs.
  explicit TSession(std::unique_ptr<THost> host, TSessionRecording recording = {});
  // The window goes away.
  ~TSession();
  TSession(const TSession&) = delete;
  TSession& operator=(const TSession&) = delete;

  // Every event waiting, then one frame call (none while the game is paused). Never
  // waits. False once the window has been closed: no more steps then.
  bool Step();
  // Whether steps run frames now; while they do not, nothing happens until an event.
  bool FramesRunning() const { return application_.HasIdleHandlers(); }

  THost& Host() { return *host_; }
  TApplication& Application() { return application_; }
  TForm1& Form() { return Form1; }

 private:
  std::unique_ptr<THost> host_;
  TApplication application_;
  TForm1 Form1;  // the main window
  std::optional<TSessionRecorder> recorder_;
};
