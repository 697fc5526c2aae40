// The figures a side prints as its game ends: the corrections' depths summed up right,
// and over a lossy simulated link the counts agree with what the rollback did.
#include "netplay/netplay_stats.h"

#include <gtest/gtest.h>

#include <string>
#include <vector>

#include "netplay/test_peer.h"

namespace {

struct TDepthCase {
  const char* name;
  std::vector<std::pair<int, int>> corrections;  // depth, how many
  double mean;
  int p99, max;
};

class NetplayStatsDepths : public ::testing::TestWithParam<TDepthCase> {};

TEST_P(NetplayStatsDepths, MeanPercentileAndMaximum) {
  const TDepthCase& c = GetParam();
  TNetplayStats stats;
  for (const auto& [depth, count] : c.corrections)
    for (int i = 0; i < count; ++i) stats.Replayed(depth);
  EXPECT_DOUBLE_EQ(stats.MeanDepth(), c.mean);
  EXPECT_EQ(stats.DepthPercentile(0.99), c.p99);
  EXPECT_EQ(stats.MaxDepth(), c.max);
}

INSTANTIATE_TEST_SUITE_P(
    Table, NetplayStatsDepths,
    ::testing::Values(TDepthCase{"none", {}, 0, 0, 0}, TDepthCase{"one_depth", {{3, 10}}, 3, 3, 3},
                      TDepthCase{"a_rare_deep_one", {{1, 99}, {7, 1}}, 1.06, 1, 7},
                      TDepthCase{"two_deep_ones", {{1, 98}, {6, 1}, {8, 1}}, 1.12, 6, 8},
                      TDepthCase{"halves", {{2, 50}, {3, 50}}, 2.5, 3, 3}),
    [](const auto& info) { return std::string(info.param.name); });

// A pause, however long and however much it sends, is neither time nor traffic of the
// running game: the rates are those of play.
TEST(NetplayStats, APauseCountsNeitherItsTimeNorItsTraffic) {
  TNetplayStats stats;
  // Ten seconds of play at 60 frames a second, a datagram each way a frame, with ten
  // seconds of a busy pause half way.
  for (int frame = 0; frame < 600; ++frame) {
    if (frame == 300) {
      stats.Paused();
      for (int i = 0; i < 70000; ++i) stats.Sent(100);
    }
    stats.Tick(frame * 1000 / 60 + (frame >= 300 ? 10000 : 0), true, true);
    stats.Sent(60);
    stats.Received(60);
  }
  EXPECT_NEAR(stats.Seconds(), 10, 0.05);
  EXPECT_EQ(stats.BytesSent(), 600 * 60);
  EXPECT_EQ(stats.BytesReceived(), 600 * 60);
}

TEST(NetplayStats, CountWhatTheRunningGameDidOverALossyLink) {
  TSimLink link({50, 10, 0.02, 0}, 7);
  TTestPeer host(link, "host", TestSettings(ERole::Host));
  TTestPeer joiner(link, "joiner", TestSettings(ERole::Joiner));
  // Each plane changes course every 20 frames, so that predictions go wrong, and fires.
  for (int frame = 0; frame < 1200; ++frame) {
    const bool turn = frame / 20 % 2 == 1;
    host.controls.push_back({turn, !turn, false, false, true});
    joiner.controls.push_back({false, false, turn, !turn, true});
  }
  RunPeers(link, {&host, &joiner}, 0, 60000, [&] { return host.net->Rollback().Frame() >= 1200; });

  for (const TTestPeer* peer : {&host, &joiner}) {
    const TNetplayStats& stats = peer->net->Stats();
    const TRollback& rollback = peer->net->Rollback();
    EXPECT_EQ(stats.Frames(), rollback.Frame());
    EXPECT_EQ(stats.Waited(), peer->net->Stalls());
    EXPECT_GT(stats.Corrections(), 0);
    EXPECT_NEAR(stats.MeanDepth() * static_cast<double>(stats.Corrections()),
                static_cast<double>(rollback.Replayed()), 1e-6);
    EXPECT_LE(stats.MaxDepth(), TRollback::kMaxPrediction);
    EXPECT_NEAR(stats.Seconds(), static_cast<double>(stats.Frames() + stats.Waited()) / 60, 0.5);
    EXPECT_EQ(
        stats.Summary().rfind("netplay: " + std::to_string(stats.Frames()) + " frames in ", 0), 0u)
        << stats.Summary();
  }
  // What one sends the other receives, less what the link lost (2 %) or still carries.
  const auto& sent = host.net->Stats();
  const auto& received = joiner.net->Stats();
  EXPECT_LE(received.BytesReceived(), sent.BytesSent());
  EXPECT_GE(received.BytesReceived() * 100, sent.BytesSent() * 95);
}

}  // namespace
