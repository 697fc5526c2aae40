// Watching a recording: the picture of any frame call, reached in any order, is the
// runner's; the clock goes as a video player's does; the window's keys drive it and
// the players' keys do nothing.
#include <gtest/gtest.h>

#include <algorithm>
#include <cstdint>
#include <map>
#include <memory>
#include <set>
#include <sstream>
#include <string>
#include <vector>

#include "headless_game.h"
#include "scripts/random_script.h"
#include "session/script_player.h"
#include "viewer/replay_clock.h"
#include "viewer/replay_picture.h"
#include "viewer/replay_session.h"
#include "viewer/replay_timeline.h"

namespace {

std::uint64_t Hash(const TSurface& surface) {
  std::uint64_t hash = 1469598103934665603ull;
  for (int y = 0; y < surface.Height(); ++y)
    for (int x = 0; x < surface.Width(); ++x)
      hash = (hash ^ surface.Pixel(x, y)) * 1099511628211ull;
  return hash;
}

TInputScript Recording(std::vector<TScriptEvent> events, std::int64_t frames) {
  return {std::move(events), frames};
}

// Frame calls worth a look: the first, both sides of snapshots, a stretch played in
// a row, the runs of calls stopped at the Ready test and the calls after them, the last.
std::set<std::int64_t> FramesToCheck(const TInputScript& script) {
  const std::int64_t last = *script.Frames - 1;
  std::set<std::int64_t> frames = {0, 1, 59, 60, 61, 119, 120, 1234, 2999, last - 1, last};
  for (std::int64_t frame = 1000; frame < 1100; ++frame) frames.insert(frame);
  for (const TScriptEvent& event : script.Events)
    if (event.Kind == TScriptEvent::EKind::Unready) frames.insert({event.Frame, event.Frame + 1});
  std::erase_if(frames, [last](std::int64_t frame) { return frame > last; });
  return frames;
}

// The runner's picture after each of `frames`.
std::map<std::int64_t, std::uint64_t> RunnerPictures(const TInputScript& script,
                                                     const std::set<std::int64_t>& frames) {
  THeadlessGame game;
  TScriptPlayer player(game.host, game.session, script.Events);
  std::map<std::int64_t, std::uint64_t> pictures;
  for (std::int64_t frame = 0; frame <= *frames.rbegin(); ++frame) {
    player.Frame();
    if (frames.contains(frame)) pictures[frame] = Hash(*game.form.DXDraw.Surface());
  }
  return pictures;
}

class ReplayPictures : public ::testing::TestWithParam<int> {};

TEST_P(ReplayPictures, AnyFrameCallInAnyOrderIsTheRunnersPicture) {
  const TInputScript script = GetParam() == 0
                                  ? Recording(LevelScript(), kLevelFrames)
                                  : Recording(RandomScript(GetParam()), kPropertyFrames);
  const std::set<std::int64_t> frames = FramesToCheck(script);
  const auto runner = RunnerPictures(script, frames);
  const TReplayTimeline timeline(script);
  ASSERT_EQ(timeline.Frames(), *script.Frames);
  TReplayPicture picture(timeline);

  std::vector<std::int64_t> forward(frames.begin(), frames.end());
  std::vector<std::int64_t> backward(frames.rbegin(), frames.rend());
  // From the end, then leaps both ways across the recording.
  std::vector<std::int64_t> leaps = backward;
  std::stable_partition(leaps.begin(), leaps.end(), [](std::int64_t f) { return f % 3 == 0; });
  for (const auto& [order, visits] :
       {std::pair{"forward", forward}, {"backward", backward}, {"leaping", leaps}})
    for (const std::int64_t frame : visits)
      ASSERT_EQ(Hash(picture.Show(frame)), runner.at(frame))
          << "script " << GetParam() << ", frame call " << frame << " reached " << order;
}

// The level, and property scripts with runs of calls that are not Ready.
INSTANTIATE_TEST_SUITE_P(Scripts, ReplayPictures, ::testing::Values(0, 1, 2, 7));

TEST(ReplayTimeline, ARecordingLastsAsItsFramesLineSaysOrUpToItsLastEvent) {
  const TScriptEvent last_press = {41, TScriptEvent::EKind::Down, &KeyNames()[0]};
  EXPECT_EQ(TReplayTimeline(Recording({last_press}, 500)).Frames(), 500);
  EXPECT_EQ(TReplayTimeline(TInputScript{{last_press}, std::nullopt}).Frames(), 42);
  EXPECT_EQ(TReplayTimeline(TInputScript{}).Frames(), 0);
}

// What the calls played is kept by the events that change it: a recording that claims
// many frame calls and holds few events costs no memory per call for it.
TEST(ReplayTimeline, KeepsWhatTheCallsPlayedAsRunsBetweenEvents) {
  const TScriptKey fire = FindKeyName("X");
  const TReplayTimeline timeline(Recording(
      {{100, TScriptEvent::EKind::Down, fire}, {200, TScriptEvent::EKind::Up, fire}}, 200000));
  EXPECT_LE(timeline.Runs(), 3u);
  for (const auto& [frame, firing] :
       {std::pair{0, false}, {99, false}, {100, true}, {199, true}, {200, false}, {199999, false}})
    EXPECT_EQ(timeline.Played(frame)->Player1.Fire, firing) << "frame call " << frame;
}

TEST(ReplayClock, GoesAsAVideoPlayerDoes) {
  TReplayClock clock(1000);  // frame calls 0 to 999
  EXPECT_FALSE(clock.Paused());
  clock.Tick();
  EXPECT_EQ(clock.Frame(), 1);
  clock.SeekBy(-300);  // before the start: the start
  EXPECT_EQ(clock.Frame(), 0);
  EXPECT_FALSE(clock.Paused());
  clock.Step(1);  // one frame, paused there
  EXPECT_EQ(clock.Frame(), 1);
  EXPECT_TRUE(clock.Paused());
  clock.Tick();
  EXPECT_EQ(clock.Frame(), 1) << "a paused clock stays";
  clock.SeekBy(5000);  // past the end: the last, paused
  EXPECT_EQ(clock.Frame(), 999);
  EXPECT_TRUE(clock.Paused());
  clock.TogglePause();  // going on from the end starts again
  EXPECT_EQ(clock.Frame(), 0);
  EXPECT_FALSE(clock.Paused());
  clock.SeekTo(998);
  clock.Tick();
  EXPECT_EQ(clock.Frame(), 999);
  EXPECT_TRUE(clock.Paused()) << "the replay pauses at its last frame call";
}

TEST(ReplayClock, SpeedsFromAQuarterToEightTimes) {
  const struct {
    int faster, slower;
    const char* speed;
    std::int64_t frames_in_16_ticks;
  } cases[] = {{0, 0, "1x", 16},  {1, 0, "2x", 32},  {3, 0, "8x", 128}, {9, 0, "8x", 128},
               {0, 1, "1/2x", 8}, {0, 2, "1/4x", 4}, {0, 9, "1/4x", 4}, {2, 1, "2x", 32}};
  for (const auto& c : cases) {
    TReplayClock clock(100000);
    for (int i = 0; i < c.faster; ++i) clock.Faster();
    for (int i = 0; i < c.slower; ++i) clock.Slower();
    for (int i = 0; i < 16; ++i) clock.Tick();
    EXPECT_EQ(clock.Speed(), c.speed);
    EXPECT_EQ(clock.Frame(), c.frames_in_16_ticks) << c.speed;
  }
}

TEST(ReplayClock, TheCaptionSaysTimeFrameSpeedAndPause) {
  TReplayClock clock(108000);
  clock.SeekTo(3 * 3600 + 90);  // 3 minutes 1.5 seconds
  clock.Slower();
  EXPECT_EQ(ReplayCaption(clock), "TwinFire replay 3:01.50 / 29:59.98  frame 10890 / 107999  1/2x");
  clock.TogglePause();
  EXPECT_EQ(ReplayCaption(clock),
            "TwinFire replay 3:01.50 / 29:59.98  frame 10890 / 107999  1/2x  paused");
}

// The replay's window on the headless host, the keys pressed as the window has them.
struct WatchingWindow : ::testing::Test {
  WatchingWindow()
      : timeline(Recording(RandomScript(4), kPropertyFrames)),
        session(std::make_unique<THeadlessHost>(errors), timeline),
        host(static_cast<THeadlessHost&>(session.Host())) {}

  // Shift goes up before the window handles the presses, as on a busy machine: each
  // press keeps the Shift it was made with.
  void Press(std::uint16_t code, bool shift = false) {
    if (shift) host.PostKey(THostEvent::EKind::KeyDown, 0x10, 1000);
    host.PostKey(THostEvent::EKind::KeyDown, code, code);
    host.PostKey(THostEvent::EKind::KeyUp, code, code);
    if (shift) host.PostKey(THostEvent::EKind::KeyUp, 0x10, 1000);
    session.Step();
  }
  std::int64_t Frame() const { return session.Form().Clock().Frame(); }

  std::ostringstream errors;
  TReplayTimeline timeline;
  TReplaySession session;
  THeadlessHost& host;
};

TEST_F(WatchingWindow, KeysSeekPauseAndChangeTheSpeed) {
  const struct {
    std::uint16_t key;
    bool shift;
    std::int64_t frame;
    bool paused;
  } presses[] = {
      {0x20, false, 0, true},     // Space: paused at the start
      {0x27, false, 300, true},   // Right: 5 s on
      {0x27, true, 301, true},    // Shift+Right: a frame
      {0x25, true, 300, true},    // Shift+Left
      {0x21, false, 3900, true},  // Page Up: 60 s
      {0x22, false, 300, true},   // Page Down
      {0x23, false, 5999, true},  // End
      {0x25, false, 5699, true},  // Left: 5 s back
      {0x24, false, 0, true},     // Home
      {'X', false, 0, true},      // the players' keys do nothing
      {0x26, false, 0, true},     // Up
      {0x20, false, 0, false},    // Space: playing
  };
  // The window opened playing: Space pauses it where it is, at the start.
  for (const auto& press : presses) {
    Press(press.key, press.shift);
    if (press.key == 0x20 && !press.paused) break;
    EXPECT_EQ(Frame(), press.frame) << "after key " << press.key;
    EXPECT_EQ(session.Form().Clock().Paused(), press.paused) << "after key " << press.key;
    EXPECT_FALSE(session.FramesRunning()) << "a paused replay waits for keys";
  }
  EXPECT_TRUE(session.FramesRunning());
  for (int i = 0; i < 3; ++i) Press(0xBB);  // + three times: 8x
  const std::int64_t before = Frame();
  session.Step();
  EXPECT_EQ(Frame() - before, 8);
  EXPECT_EQ(host.Caption.substr(host.Caption.size() - 2), "8x");
}

// Presses queued faster than the window takes them each keep the Shift they were made
// with: a hundred Shift+Right are a hundred frame calls, the Right after them 5 s.
TEST_F(WatchingWindow, QueuedPressesKeepTheirShift) {
  Press(0x20);  // paused at the start
  host.PostKey(THostEvent::EKind::KeyDown, 0x10, 1000);
  for (int i = 0; i < 100; ++i) {
    host.PostKey(THostEvent::EKind::KeyDown, 0x27, 0x27);
    host.PostKey(THostEvent::EKind::KeyUp, 0x27, 0x27);
  }
  host.PostKey(THostEvent::EKind::KeyUp, 0x10, 1000);
  Press(0x27);
  EXPECT_EQ(Frame(), 100 + 300);
}

// The keys are in the caption as the replay opens, until another key is used; F1 and H
// show them again, and hide them.
TEST_F(WatchingWindow, TheCaptionShowsTheKeysUntilAKeyIsUsed) {
  const std::string keys = "  -  Space pause, Left/Right 5 s";
  const auto shows_keys = [&] { return host.Caption.find(keys) != std::string::npos; };
  session.Step();
  EXPECT_TRUE(shows_keys()) << host.Caption;
  for (const auto& [key, shown] : {std::pair<std::uint16_t, bool>{0x20, false},
                                   {'H', true},
                                   {'H', false},
                                   {0x70, true},
                                   {0x27, false}}) {
    Press(key);
    EXPECT_EQ(shows_keys(), shown) << "after key " << key << ": " << host.Caption;
    EXPECT_TRUE(host.Caption.starts_with(ReplayCaption(session.Form().Clock()))) << host.Caption;
  }
}

TEST_F(WatchingWindow, TheWindowShowsThePictureOfTheFrameCallItIsAt) {
  Press(0x20);  // paused
  for (const std::uint16_t key : {0x21, 0x27, 0x25, 0x23, 0x24}) {
    Press(key);
    TReplayPicture picture(timeline);
    ASSERT_EQ(Hash(host.Shown()), Hash(picture.Show(Frame()))) << "frame call " << Frame();
  }
}

}  // namespace
