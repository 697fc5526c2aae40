// What happens to a session besides playing: the other side leaves, with a word or
// without, or its game turns out to differ.
#include <gtest/gtest.h>

#include <string>

#include "netplay/test_peer.h"

namespace {

// Both planes hold up and fire, and the joiner's turns right at frame 200.
void HoldKeys(TTestPeer& host, TTestPeer& joiner) {
  host.controls.assign(3000, {true, false, false, false, true});
  joiner.controls.assign(200, {true, false, false, false, true});
  joiner.controls.resize(3000, {false, false, false, true, true});
}

struct TLeaving {
  const char* name;
  bool bye;
  std::int64_t gone_within_ms;  // after the joiner's last packet
};

class NetplayLeaving : public ::testing::TestWithParam<TLeaving> {};

TEST_P(NetplayLeaving, TheOtherPlaysOnAloneWithThePlaneReleased) {
  const TLeaving& c = GetParam();
  TSimLink link({30, 5, 0, 0}, 3);
  TTestPeer host(link, "host", TestSettings(ERole::Host));
  TTestPeer joiner(link, "joiner", TestSettings(ERole::Joiner));
  HoldKeys(host, joiner);
  std::int64_t now = RunPeers(link, {&host, &joiner}, 0, 60000,
                              [&] { return joiner.net->Rollback().Frame() >= 400; });
  if (c.bye) {
    joiner.net->Leave();
    joiner.Send();
  }
  joiner.silent = true;
  const std::int64_t left = now;
  bool waited = false;
  now = RunPeers(link, {&host}, now, now + 10000, [&] {
    waited = waited || host.net->Waiting();
    return host.net->State() == ENetplayState::Gone;
  });
  EXPECT_EQ(host.net->State(), ENetplayState::Gone);
  EXPECT_LE(now - left, c.gone_within_ms);
  EXPECT_EQ(waited, !c.bye) << "a silent peer is waited for first";
  const std::int64_t frame = host.net->Rollback().Frame();
  RunPeers(link, {&host}, now, now + 2000);
  EXPECT_GE(host.net->Rollback().Frame(), frame + 110) << "the host plays on alone";
  // Alone, a frame is confirmed as it is played (reported at the next tick).
  EXPECT_EQ(host.net->Rollback().Confirmed(), host.net->Rollback().Frame() - 1);

  TGameState state;
  host.game.form.Game.Save(state);
  host.Finish();
  EXPECT_TRUE(RunnerTrace(host.script.str()) == host.trace.str());
  // The joiner's plane let go of its keys: the recording releases them once, at its end.
  const std::string script = host.script.str();
  EXPECT_NE(script.find("up D"), std::string::npos) << script.substr(0, 400);
}

INSTANTIATE_TEST_SUITE_P(Table, NetplayLeaving,
                         ::testing::Values(TLeaving{"saying_goodbye", true, 100},
                                           TLeaving{"falling_silent", false,
                                                    TNetplay::kGoneMs + 100}),
                         [](const auto& info) { return std::string(info.param.name); });

// The joiner's game is changed behind its back: at the next hash both stop, naming the
// frame, and both recordings hold every confirmed frame up to there.
TEST(NetplayDesync, AGameThatDiffersStopsBothNamingTheFrame) {
  TSimLink link({}, 1);
  TTestPeer host(link, "host", TestSettings(ERole::Host));
  TTestPeer joiner(link, "joiner", TestSettings(ERole::Joiner));
  std::int64_t now = RunPeers(link, {&host, &joiner}, 0, 60000,
                              [&] { return joiner.net->Rollback().Confirmed() >= 100; });
  ASSERT_LT(joiner.net->Rollback().Confirmed(), 119);
  // Neither plane moves, so no prediction is wrong and nothing rolls the change back.
  TGameState state;
  joiner.game.form.Game.Save(state);
  state.Ticks += 40;
  joiner.game.form.Game.Restore(state);
  RunPeers(link, {&host, &joiner}, now, now + 2000);
  for (TTestPeer* peer : {&host, &joiner}) {
    EXPECT_EQ(peer->net->State(), ENetplayState::Desync);
    EXPECT_EQ(peer->net->Problem(), "desync at frame 119");
    EXPECT_LE(peer->net->Rollback().Frame(), 119 + 1 + TRollback::kMaxPrediction);
    EXPECT_GE(peer->net->Rollback().Confirmed(), 120);
  }
}

}  // namespace
