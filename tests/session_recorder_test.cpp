// A game recorded as it is played: each change of the planes' controls as
// input-script lines numbered by frame call, and a script that the runner's loop
// plays back into the very same trace.
#include "replay/session_recorder.h"

#include <gtest/gtest.h>

#include <algorithm>
#include <functional>
#include <map>
#include <sstream>
#include <string>

#include "game_fixture.h"
#include "headless_game.h"
#include "replay/input_script.h"
#include "replay/trace.h"
#include "session/script_player.h"

namespace {

void Post(THeadlessGame& game, THostEvent::EKind kind) {
  THostEvent event;
  event.Kind = kind;
  game.host.Post(event);
}

void PostKey(THeadlessGame& game, THostEvent::EKind kind, const char* name) {
  game.host.PostKey(kind, FindKeyName(name)->Code, KeyPosition(*FindKeyName(name)));
}

class SessionRecorderTest : public GameTest {
 protected:
  SessionRecorderTest() {
    form.DXTimer.AddTickListener(this, [this] { recorder.FrameCall(form.LastCall()); });
  }
  ~SessionRecorderTest() override { form.DXTimer.RemoveTickListener(this); }

  std::ostringstream script;
  TSessionRecorder recorder{form.Game, &script, nullptr};
};

TEST_F(SessionRecorderTest, WritesWhatTheControlsDidByFrameCallAndNotesUnreadyCalls) {
  using K = THostEvent::EKind;
  Frames(3);
  Press("Right");
  Press("D");
  Frame();
  host.SurfaceLost = true;  // this call stops at the Ready test
  Frame();
  host.SurfaceLost = false;
  Press("D");  // a repeat
  Post(*this, K::FocusLost);
  Frames(3);  // no frame calls while inactive
  Release("D");
  // A key at a position that has no name in scripts, whose layout gives player 2's A:
  // what it does is recorded all the same.
  THostEvent unnamed;
  unnamed.Kind = K::KeyDown;
  unnamed.Key = 0x41;
  host.Post(unnamed);
  Post(*this, K::FocusGained);
  Frame();
  Release("Right");
  Frame();

  EXPECT_EQ(script.str(),
            "3 down Right\n"
            "3 down D\n"
            "4 unready\n"
            "5 down A\n"
            "5 up D\n"
            "6 up Right\n");
  EXPECT_EQ(form.Game.Ticks(), 6);
}

TEST(SessionReplay, TheRunnerPlaysARecordedGameIntoTheSameTrace) {
  using K = THostEvent::EKind;
  // What happens before given passes of the message loop; a pass with the
  // surface lost stops at the Ready test.
  const std::multimap<int, std::function<void(THeadlessGame&)>> session = {
      {5, [](auto& g) { PostKey(g, K::KeyDown, "Right"); }},
      {5, [](auto& g) { PostKey(g, K::KeyDown, "D"); }},
      {10, [](auto& g) { PostKey(g, K::KeyDown, "X"); }},
      {12, [](auto& g) { PostKey(g, K::KeyDown, "Q"); }},
      {30, [](auto& g) { g.host.SurfaceLost = true; }},
      {31, [](auto& g) { g.host.SurfaceLost = false; }},
      {60, [](auto& g) { Post(g, K::FocusLost); }},
      {62, [](auto& g) { PostKey(g, K::KeyUp, "D"); }},
      {70, [](auto& g) { Post(g, K::FocusGained); }},
      {100, [](auto& g) { PostKey(g, K::KeyUp, "Right"); }},
      {100, [](auto& g) { PostKey(g, K::KeyDown, "W"); }},
      {101, [](auto& g) { PostKey(g, K::KeyDown, "W"); }},
      {140, [](auto& g) { PostKey(g, K::KeyDown, "KP4"); }},
      {180, [](auto& g) { PostKey(g, K::KeyUp, "X"); }},
      {180, [](auto& g) { PostKey(g, K::KeyUp, "Q"); }},
      {181, [](auto& g) { PostKey(g, K::KeyUp, "W"); }},
      {250, [](auto& g) { PostKey(g, K::KeyUp, "KP4"); }},
  };
  std::ostringstream script, trace;
  {
    THeadlessGame game({&script, &trace});
    for (int pass = 0; pass < 300; ++pass) {
      const auto [first, last] = session.equal_range(pass);
      for (auto action = first; action != last; ++action) action->second(game);
      game.Frame();
    }
  }
  const std::string recorded_trace = trace.str();
  const auto frames = std::count(recorded_trace.begin(), recorded_trace.end(), '\n');
  ASSERT_EQ(frames, 300 - 10);  // passes 60 to 69 ran no frame

  std::istringstream recorded(script.str());
  TInputScript parsed = ParseInputScript(recorded, "recorded");
  // The recording says how long the game was.
  ASSERT_EQ(parsed.Frames, frames);
  std::ostringstream replayed;
  THeadlessGame replay({nullptr, &replayed});
  TScriptPlayer player(replay.host, replay.session, std::move(parsed.Events));
  for (std::int64_t frame = 0; frame < frames; ++frame) player.Frame();
  EXPECT_EQ(replayed.str(), recorded_trace);
  EXPECT_NE(recorded_trace.find("TAmmusRaketti"), std::string::npos) << "no rocket in the game";
}

}  // namespace
