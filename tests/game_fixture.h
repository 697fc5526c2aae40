#pragma once
// The whole game, headless: the main window built and shown as at start-up,
// and frames run one at a time exactly as the message loop runs them.
#include <gtest/gtest.h>

#include <sstream>

#include "game/form1.h"
#include "host/headless/headless_host.h"
#include "host/key_names.h"

class GameTest : public ::testing::Test {
 protected:
  GameTest() { application.Guard([this] { form.Show(); }); }

  // One frame call, after delivering the events posted so far.
  void Frame() {
    application.ProcessMessages(form);
    application.Idle();
  }
  void Frames(int count) {
    for (int i = 0; i < count; ++i) Frame();
  }
  // A key by its input-script name, as the window would see it.
  void Press(const char* name) { PostKey(THostEvent::EKind::KeyDown, name); }
  void Release(const char* name) { PostKey(THostEvent::EKind::KeyUp, name); }

  TSpriteEngine& Engine() { return form.DXSpriteEngine.Engine; }
  TSurface& Back() { return *form.DXDraw.Surface(); }

  std::ostringstream errors;
  THeadlessHost host{errors};
  TApplication application{host};
  TForm1 form{application};

 private:
  void PostKey(THostEvent::EKind kind, const char* name) {
    const TKeyName* key = FindKeyName(name);
    ASSERT_NE(key, nullptr) << name;
    host.PostKey(kind, *key);
  }
};
