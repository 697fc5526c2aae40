#pragma once
// The whole game, headless, frame by frame, exactly as the message loop runs it.
#include <gtest/gtest.h>

#include "headless_game.h"
#include "replay/key_names.h"

class GameTest : public ::testing::Test, protected THeadlessGame {
 protected:
  void Frames(int count) {
    for (int i = 0; i < count; ++i) Frame();
  }
  // A key by its input-script name, as the window would see it.
  void Press(const char* name) { PostKey(THostEvent::EKind::KeyDown, name); }
  void Release(const char* name) { PostKey(THostEvent::EKind::KeyUp, name); }

  TGameSprites& Engine() { return form.Game.SpriteEngine; }
  TSurface& Back() { return *form.DXDraw.Surface(); }

 private:
  void PostKey(THostEvent::EKind kind, const char* name) {
    const TKeyName* key = FindKeyName(name);
    ASSERT_NE(key, nullptr) << name;
    host.PostKey(kind, key->Code, KeyPosition(*key));
  }
};
