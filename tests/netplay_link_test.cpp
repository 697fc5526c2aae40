// Two games play one game over a simulated network, each side flying its own plane
// from a script: whatever the network does, both record the same game, it is the game
// the runner plays from that recording, and neither waits longer than it must.
#include <gtest/gtest.h>

#include <string>
#include <vector>

#include "headless_game.h"
#include "netplay/test_peer.h"
#include "scripts/random_script.h"
#include "session/script_player.h"

namespace {

constexpr int kFrames = 1800;  // half a minute of the game

// What each frame call of `script` played (frames that stopped at Ready play nothing).
std::vector<TFrameInput> ScriptInputs(const std::vector<TScriptEvent>& script, int frames) {
  THeadlessGame game;
  TScriptPlayer player(game.host, game.session, script);
  std::vector<TFrameInput> inputs;
  for (int frame = 0; frame < frames; ++frame) {
    player.Frame();
    if (const auto& played = game.form.LastCall().Played) inputs.push_back(*played);
  }
  return inputs;
}

std::vector<TPlaneControls> Plane(const std::vector<TFrameInput>& inputs,
                                  TPlaneControls TFrameInput::*plane) {
  std::vector<TPlaneControls> controls;
  for (const TFrameInput& input : inputs) controls.push_back(input.*plane);
  return controls;
}

struct TLinkCase {
  const char* name;
  TLinkConditions link;
  std::uint32_t script;  // 0: the level script, else the property script of that seed
  // The joiner's clock runs this much faster than the host's, in frames per thousand.
  int joiner_drift = 0;
  // At most this many ticks of a side, in a thousand, play no frame (measured: at most
  // half of it).
  int max_stalls_per_thousand = 0;
  bool rolls_back = true;  // some predictions prove wrong
};

class NetplayLink : public ::testing::TestWithParam<TLinkCase> {};

TEST_P(NetplayLink, BothSidesRecordOneGameThatTheRunnerPlaysAgain) {
  const TLinkCase& c = GetParam();
  const auto inputs = ScriptInputs(c.script ? RandomScript(c.script) : LevelScript(), kFrames);
  TSimLink link(c.link, 1 + c.script);
  TTestPeer host(link, "host", TestSettings(ERole::Host));
  TTestPeer joiner(link, "joiner", TestSettings(ERole::Joiner));
  host.controls = Plane(inputs, &TFrameInput::Player1);
  joiner.controls = Plane(inputs, &TFrameInput::Player2);
  joiner.period_us = host.period_us * 1000 / (1000 + c.joiner_drift);
  joiner.next_tick_us = 7000;  // the two clocks' ticks do not line up

  std::int64_t now = RunPeers(link, {&host, &joiner}, 0, 120000,
                              [&] { return host.net->Rollback().Frame() >= kFrames; });
  ASSERT_EQ(host.net->State(), ENetplayState::Running);
  // The host's window loses the focus: both stop at one frame, all of it confirmed.
  host.focused = false;
  auto paused = [](const TTestPeer& peer) {
    return peer.net->State() == ENetplayState::Paused &&
           peer.net->Rollback().Confirmed() == peer.net->Rollback().Frame();
  };
  now = RunPeers(link, {&host, &joiner}, now, now + 5000,
                 [&] { return paused(host) && paused(joiner); });
  ASSERT_TRUE(paused(host) && paused(joiner)) << c.name;
  EXPECT_EQ(host.net->Rollback().Frame(), joiner.net->Rollback().Frame());
  // What each has recorded so far, and says it has: every frame played.
  for (const TTestPeer* peer : {&host, &joiner}) {
    EXPECT_EQ(peer->net->ConfirmedFrames(), peer->net->Rollback().Frame()) << c.name;
  }

  TGameState host_state, joiner_state;
  host.game.form.Game.Save(host_state);
  joiner.game.form.Game.Save(joiner_state);
  EXPECT_TRUE(host_state == joiner_state) << c.name << ": the games differ";
  EXPECT_EQ(c.rolls_back, host.net->Rollback().Replayed() + joiner.net->Rollback().Replayed() > 0);
  // The round trip each side shows: the link's both ways, and at most a frame of the other
  // side's and one of its own before the answer goes out.
  for (const TTestPeer* peer : {&host, &joiner}) {
    const auto round_trip = peer->net->RoundTripMs();
    ASSERT_TRUE(round_trip) << c.name;
    EXPECT_GE(*round_trip, 2 * (c.link.DelayMs - c.link.JitterMs)) << c.name;
    EXPECT_LE(*round_trip, 2 * (c.link.DelayMs + c.link.JitterMs) + 34) << c.name;
  }
  for (const TTestPeer* peer : {&host, &joiner}) {
    const std::int64_t stalls = peer->net->Stalls();
    EXPECT_LE(stalls * 1000, c.max_stalls_per_thousand * (kFrames + stalls))
        << c.name << ": a side waited " << stalls << " ticks";
  }

  host.Finish();
  joiner.Finish();
  EXPECT_TRUE(host.script.str() == joiner.script.str()) << c.name << ": the recordings differ";
  EXPECT_TRUE(host.trace.str() == joiner.trace.str()) << c.name << ": the traces differ";
  EXPECT_TRUE(RunnerTrace(host.script.str()) == host.trace.str())
      << c.name << ": the runner plays the recording otherwise";
}

INSTANTIATE_TEST_SUITE_P(Conditions, NetplayLink,
                         ::testing::Values(TLinkCase{"perfect", {}, 0, 0, 0, false},
                                           TLinkCase{"near", {50, 10, 0.02, 0}, 1, 0, 10},
                                           TLinkCase{"far", {150, 0, 0, 0}, 2, 0, 20},
                                           TLinkCase{"reordering", {30, 25, 0, 0}, 3, 0, 10},
                                           TLinkCase{"duplicating", {40, 5, 0, 0.3}, 4, 0, 10},
                                           TLinkCase{"heavy_loss", {40, 5, 0.2, 0}, 5, 0, 30},
                                           TLinkCase{"drifting_clocks", {20, 2, 0, 0}, 6, 10, 20}),
                         [](const auto& info) { return std::string(info.param.name); });

}  // namespace
