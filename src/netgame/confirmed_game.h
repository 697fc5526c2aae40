#pragma once
// A second game that plays only the frames both machines agree on, with the recorder on
// it: its script and trace are what was played on both, which twinfire-sim plays again
// to the same trace by construction.
#include "controls/plane_controls.h"
#include "game/standalone_game.h"
#include "pixels/surface.h"
#include "replay/session_recorder.h"
#include "session/session.h"

class TConfirmedGame {
 public:
  explicit TConfirmedGame(TSessionRecording recording);

  // Plays the next confirmed frame.
  void Play(const TFrameInput& input);

 private:
  TStandaloneGame game_;
  // The trace names what each frame drew, so the frames are drawn as in the window.
  TSurface picture_;
  TSessionRecorder recorder_;
};
