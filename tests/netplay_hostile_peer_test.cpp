// A peer that knows the code, paired, and sends what it likes: inputs for frames far
// ahead of the game, always following on from what the host has, or never an
// acknowledgement of the host's own. The host's queues of controls stay within their
// bounds however long it goes on.
#include <gtest/gtest.h>

#include <string>

#include "headless_game.h"
#include "netgame/game_slots.h"
#include "netplay/codec.h"
#include "netplay/raw_joiner.h"
#include "netplay/test_peer.h"

namespace {

struct THostileCase {
  const char* name;
  bool acknowledges;  // the host's inputs, all it sent
  int packets_a_tick;
};

class NetplayHostilePeer : public ::testing::TestWithParam<THostileCase> {};

TEST_P(NetplayHostilePeer, KeepsTheHostsMemoryFlat) {
  const THostileCase& c = GetParam();
  THeadlessGame game;
  TGameSlots slots(game.form.Game);
  const TNetplaySettings settings = TestSettings(ERole::Host);
  TNetplay host(slots, settings);
  TRawJoiner joiner(TestSettings(ERole::Joiner), "joiner");
  ASSERT_TRUE(joiner.Pair(host, 0));
  const std::int64_t bound =
      TRollback::kMaxRemoteAhead + TRollback::kMaxPrediction + settings.InputDelay;
  std::uint32_t sequence = 0;
  for (std::int64_t tick = 0; tick < 3000; ++tick) {
    const std::int64_t now = 2000 + tick * 16;
    const TRollback& rollback = host.Rollback();
    for (int packet = 0; packet < c.packets_a_tick; ++packet) {
      TInputs inputs;
      inputs.Sequence = ++sequence;
      inputs.First = static_cast<std::uint32_t>(rollback.Remote().End());
      inputs.Controls.assign(kMaxInputs, TPlaneControls{true, false, packet % 2 == 0, false, true});
      inputs.Frame = inputs.First + kMaxInputs;
      inputs.Received = c.acknowledges ? static_cast<std::uint32_t>(rollback.Local().End()) : 0;
      host.Receive(joiner.Sealed(EncodeMessage(inputs)), now);
    }
    host.Tick(now, {}, true);
    host.TakeOutgoing();
    ASSERT_LE(rollback.Remote().End() - rollback.Remote().First(), bound) << "tick " << tick;
    ASSERT_LE(rollback.Local().End() - rollback.Local().First(), bound) << "tick " << tick;
    ASSERT_LE(rollback.Remote().End(), rollback.Local().End() + TRollback::kMaxRemoteAhead);
  }
  EXPECT_EQ(host.State(), ENetplayState::Running);
  // It plays on with a peer that acknowledges, and stops for one that does not.
  if (c.acknowledges)
    EXPECT_GT(host.Rollback().Frame(), 2900);
  else
    EXPECT_LT(host.Rollback().Frame(), TRollback::kMaxRemoteAhead);
}

INSTANTIATE_TEST_SUITE_P(Table, NetplayHostilePeer,
                         ::testing::Values(THostileCase{"far_ahead", true, 1},
                                           THostileCase{"far_ahead_ten_a_tick", true, 10},
                                           THostileCase{"never_acknowledging", false, 1}),
                         [](const auto& info) { return std::string(info.param.name); });

}  // namespace
