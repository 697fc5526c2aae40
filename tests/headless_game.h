#pragma once
// The whole game, headless: the main window built and shown as at start-up.
// Only one can live at a time, as sprites reach their window through Form1.
#include <sstream>

#include "game/form1.h"
#include "host/headless/headless_host.h"

struct THeadlessGame {
  THeadlessGame() {
    application.Guard([this] { form.Show(); });
  }

  // One pass of the message loop: the events posted so far, then one idle
  // pass, which is a frame call while the game is active.
  void Frame() {
    application.ProcessMessages(form);
    application.Idle();
  }

  std::ostringstream errors;
  THeadlessHost host{errors};
  TApplication application{host};
  TForm1 form{application};
};
