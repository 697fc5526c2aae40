#pragma once
// The whole game, headless: a session on the headless host, started as the
// runner starts it. Any number can live side by side.
#include <memory>
#include <sstream>

#include "host/headless/headless_host.h"
#include "session/session.h"

struct THeadlessGame {
  explicit THeadlessGame(TSessionRecording recording = {})
      : session(std::make_unique<THeadlessHost>(errors), recording) {}

  // One step of the message loop: the events posted so far, then one idle pass,
  // which is a frame call while the game is active.
  void Frame() { session.Step(); }
  // A frame played with `input` and drawn, whoever's the keyboard.
  void Play(const TFrameInput& input) {
    form.Game.Step(input);
    form.Game.Draw(*form.DXDraw.Surface());
  }

  std::ostringstream errors;
  TSession session;
  THeadlessHost& host = static_cast<THeadlessHost&>(session.Host());
  TApplication& application = session.Application();
  TForm1& form = session.Form();
};
