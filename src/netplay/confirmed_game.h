#pragma once
// A second game, headless, that plays only the confirmed frames, fed as the runner
// feeds a script: each change of a control is a press or a release of its key, then a
// step. A recorder on it writes the script and trace of what both machines agree was
// played, which twinfire-sim plays again to the same trace by construction.
#include <memory>
#include <sstream>

#include "host/headless/headless_host.h"
#include "input/plane_controls.h"
#include "session/session.h"

class TConfirmedGame {
 public:
  explicit TConfirmedGame(TSessionRecording recording);

  // Plays the next confirmed frame.
  void Play(const TFrameInput& input);
  TForm1& Form() { return session_.Form(); }

 private:
  std::ostringstream errors_;  // a headless host reports nothing a game here could cause
  TSession session_;
  THeadlessHost& host_;
  TFrameInput held_;
};
