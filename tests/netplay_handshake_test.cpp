// Two games pair only when they know the same code and play the same game, and after
// that take only what the other really sent, once.
#include <gtest/gtest.h>

#include <string>
#include <vector>

#include "netplay/codec.h"
#include "netplay/keys.h"
#include "netplay/replay_window.h"
#include "netplay/session_code.h"
#include "netplay/test_peer.h"

namespace {

TEST(SessionCode, ANewCodeIsTwoGroupsOfFourThatReadBackAsThemselves) {
  const std::string code = NewSessionCode();
  ASSERT_EQ(code.size(), 9u);
  EXPECT_EQ(code[4], '-');
  const auto normal = NormalSessionCode(code);
  ASSERT_TRUE(normal.has_value()) << code;
  EXPECT_EQ(*normal, code.substr(0, 4) + code.substr(5));
  EXPECT_NE(NewSessionCode(), code);
}

TEST(SessionCode, TypedInAnyCaseWithOrWithoutTheDash) {
  for (const char* typed : {"K7QM-3XPH", "k7qm3xph", " K7QM 3XPH ", "k7Qm-3xPh"})
    EXPECT_EQ(NormalSessionCode(typed), "K7QM3XPH") << typed;
  // Look-alikes are not in the alphabet; nor is anything too short or too long.
  for (const char* typed : {"K7QM-3XP0", "K7QM-3XPO", "K7QM-3XP1", "K7QM-3XPI", "K7QM-3XPL",
                            "K7QM-3XP", "K7QM-3XPHH", "", "K7QM_3XPH"})
    EXPECT_FALSE(NormalSessionCode(typed).has_value()) << typed;
}

TEST(SessionKeys, EachSideSealsWhatOnlyTheOtherOpens) {
  const TKey key = CodeKey("K7QM3XPH");
  const TNonce joiner = NewNonce(), host = NewNonce();
  const TSessionKeys hosts = SessionKeys(key, ERole::Host, joiner, host);
  const TSessionKeys joiners = SessionKeys(key, ERole::Joiner, joiner, host);
  const auto packet = Seal(EncodeMessage(TBye{1}), hosts.Send);
  EXPECT_TRUE(Open(packet, joiners.Receive).has_value());
  EXPECT_FALSE(Open(packet, hosts.Receive).has_value()) << "sent back to its sender";
  EXPECT_FALSE(Open(packet, SessionKeys(CodeKey("K7QM3XPJ"), ERole::Joiner, joiner, host).Receive))
      << "another code";
  EXPECT_FALSE(Open(packet, SessionKeys(key, ERole::Joiner, NewNonce(), host).Receive))
      << "another session";
  // The proofs of the two roles differ: neither is the other's sent back.
  EXPECT_TRUE(IsProof(Proof(key, ERole::Joiner, joiner, host), key, ERole::Joiner, joiner, host));
  EXPECT_FALSE(IsProof(Proof(key, ERole::Joiner, joiner, host), key, ERole::Host, joiner, host));
}

TEST(ReplayWindow, EachSequenceOnceAndOnlyTheRecentOnes) {
  TReplayWindow window;
  EXPECT_FALSE(window.Take(0));
  EXPECT_TRUE(window.Take(5));
  EXPECT_FALSE(window.Take(5));
  EXPECT_TRUE(window.Take(3));  // late, but recent
  EXPECT_FALSE(window.Take(3));
  EXPECT_TRUE(window.Take(100));
  EXPECT_FALSE(window.Take(100 - TReplayWindow::kWindow));
  EXPECT_TRUE(window.Take(100 - TReplayWindow::kWindow + 1));
  EXPECT_EQ(window.Newest(), 100u);
}

struct TPairingCase {
  const char* name;
  const char* code;
  const char* game;
  bool other_fingerprint;
  const char* joiner_line;  // why the joiner was refused; null: paired
  const char* host_line;
};

class NetplayPairing : public ::testing::TestWithParam<TPairingCase> {};

TEST_P(NetplayPairing, PairedOnlyByTheSameCodeGameAndBuild) {
  const TPairingCase& c = GetParam();
  TSimLink link({20, 0, 0, 0}, 1);
  TNetplaySettings settings = TestSettings(ERole::Joiner);
  settings.Code = c.code;
  settings.Game = c.game;
  if (c.other_fingerprint) settings.Fingerprint[0] ^= 1;
  TTestPeer host(link, "host", TestSettings(ERole::Host));
  TTestPeer joiner(link, "joiner", settings);
  RunPeers(link, {&host, &joiner}, 0, 1000);
  const std::vector<std::string> notices = host.net->TakeNotices();
  if (!c.joiner_line) {
    EXPECT_EQ(host.net->State(), ENetplayState::Running);
    EXPECT_EQ(joiner.net->State(), ENetplayState::Running);
    EXPECT_GT(joiner.net->Rollback().Confirmed(), 30);
    EXPECT_TRUE(notices.empty());
    return;
  }
  EXPECT_EQ(joiner.net->State(), ENetplayState::Refused);
  EXPECT_EQ(joiner.net->Problem(), c.joiner_line);
  EXPECT_EQ(host.net->State(), ENetplayState::Handshake) << "the host waits for another";
  ASSERT_EQ(notices.size(), 1u);
  EXPECT_EQ(notices[0], std::string("refused a joiner: ") + c.host_line);
}

INSTANTIATE_TEST_SUITE_P(
    Table, NetplayPairing,
    ::testing::Values(TPairingCase{"same", kTestCode, kTestGame, false, nullptr, nullptr},
                      TPairingCase{"wrong_code", "K7QM3XPJ", kTestGame, false, "wrong session code",
                                   "wrong session code"},
                      TPairingCase{"other_game_version", kTestCode, "1.0.1", false,
                                   "game version 1.0.1 here, 1.0.0 there",
                                   "game version 1.0.0 here, 1.0.1 there"},
                      TPairingCase{"other_build", kTestCode, kTestGame, true,
                                   "the two builds play the game differently (their determinism "
                                   "fingerprints differ)",
                                   "the two builds play the game differently (their determinism "
                                   "fingerprints differ)"}),
    [](const auto& info) { return std::string(info.param.name); });

TEST(NetplayPairing, AnotherProtocolIsRefusedSayingSo) {
  TSimLink link({}, 1);
  TTestPeer host(link, "host", TestSettings(ERole::Host));
  TSimLink::TEnd& stranger = link.End("stranger");
  TIntro hello;
  hello.Protocol = kProtocolVersion + 1;
  hello.Game = kTestGame;
  stranger.Send({"host", EncodeMessage(hello)});
  host.Receive(0);
  const auto answer = stranger.Poll();
  ASSERT_TRUE(answer.has_value());
  EXPECT_TRUE(DecodeMessage(answer->Bytes) == TMessage(TRefuse{ERefusal::Protocol}));
  EXPECT_EQ(host.net->TakeNotices(),
            std::vector<std::string>{"refused a joiner: netplay protocol " +
                                     std::to_string(kProtocolVersion) + " here, " +
                                     std::to_string(kProtocolVersion + 1) + " there"});
}

TEST(NetplayPairing, AHostPairsOnceAndAnswersFewHellosASecond) {
  TSimLink link({10, 0, 0, 0}, 1);
  TTestPeer host(link, "host", TestSettings(ERole::Host));
  TTestPeer joiner(link, "joiner", TestSettings(ERole::Joiner));
  std::int64_t now = RunPeers(link, {&host, &joiner}, 0, 500);
  ASSERT_EQ(host.net->State(), ENetplayState::Running);
  TTestPeer late(link, "late", TestSettings(ERole::Joiner));
  late.next_tick_us = now * 1000;
  RunPeers(link, {&host, &joiner, &late}, now, now + 500);
  EXPECT_EQ(late.net->State(), ENetplayState::Refused);
  EXPECT_EQ(late.net->Problem(), "the host is already playing with someone else");
  EXPECT_EQ(joiner.net->State(), ENetplayState::Running);

  // A flood of hellos from everywhere within one second: a few are answered.
  TTestPeer fresh(link, "host2", TestSettings(ERole::Host));
  std::vector<TSimLink::TEnd*> flood;
  TIntro hello = std::get<TIntro>(*DecodeMessage(EncodeMessage(TIntro{})));
  hello.Game = kTestGame;
  hello.Fingerprint = TestSettings(ERole::Joiner).Fingerprint;
  for (int i = 0; i < 50; ++i) {
    flood.push_back(&link.End("flood" + std::to_string(i)));
    flood.back()->Send({"host2", EncodeMessage(hello)});
  }
  link.SetTime(now = 3000);
  fresh.Receive(now);
  link.SetTime(now + 20);
  int answered = 0;
  for (TSimLink::TEnd* end : flood) answered += end->Poll().has_value();
  EXPECT_EQ(answered, 5);
}

// While the host waits for the joiner's proof, a Hello from someone else arrives: one
// of another version, or one that matches but comes from someone without the code.
// The joiner still pairs, as soon as it asks again.
TEST(NetplayPairing, AHelloFromSomeoneElseMidwayLeavesTheJoinerToPair) {
  for (const char* game : {"0.9", kTestGame}) {
    for (const std::int64_t at_ms : {20, 30, 40, 50}) {
      TSimLink link({20, 0, 0, 0}, 1);
      TTestPeer host(link, "host", TestSettings(ERole::Host));
      TTestPeer joiner(link, "joiner", TestSettings(ERole::Joiner));
      std::int64_t now = RunPeers(link, {&host, &joiner}, 0, at_ms);
      TIntro hello;
      hello.Game = game;
      hello.Fingerprint = TestSettings(ERole::Joiner).Fingerprint;
      link.End("stranger").Send({"host", EncodeMessage(hello)});
      RunPeers(link, {&host, &joiner}, now, 3000);
      EXPECT_EQ(host.net->State(), ENetplayState::Running) << game << " at " << at_ms << " ms";
      EXPECT_EQ(joiner.net->State(), ENetplayState::Running) << game << " at " << at_ms << " ms";
    }
  }
}

// After pairing, the host falls silent; someone sends its recorded packets to the joiner
// again, and others with a byte changed: none of it keeps the joiner waiting for good.
TEST(NetplayPairing, AJoinerWhomNobodyAnswersGivesUpSayingSo) {
  TSimLink link({}, 1);
  TTestPeer joiner(link, "joiner", TestSettings(ERole::Joiner));
  RunPeers(link, {&joiner}, 0, TNetplay::kJoinTimeoutMs - 100);
  EXPECT_EQ(joiner.net->State(), ENetplayState::Handshake) << "still trying";
  RunPeers(link, {&joiner}, TNetplay::kJoinTimeoutMs - 100, TNetplay::kJoinTimeoutMs + 100);
  EXPECT_EQ(joiner.net->State(), ENetplayState::Refused);
  EXPECT_EQ(joiner.net->Problem(), "no answer from host in 30 s");
}

TEST(NetplaySealing, RecordedOrChangedPacketsAreDropped) {
  TSimLink link({}, 1);
  TTestPeer host(link, "host", TestSettings(ERole::Host));
  TTestPeer joiner(link, "joiner", TestSettings(ERole::Joiner));
  const std::int64_t paired = RunPeers(link, {&host, &joiner}, 0, 2000);
  ASSERT_EQ(joiner.net->State(), ENetplayState::Running);
  // What the host sends from here on is caught on its way, as if from the host.
  host.silent = true;
  std::vector<TDatagram> recorded;
  for (int tick = 0; tick < 30; ++tick) {
    host.net->Tick(paired + tick * 16, {true, false, false, false, true}, true);
    for (TDatagram& datagram : host.net->TakeOutgoing())
      recorded.push_back({"host", std::move(datagram.Bytes)});
  }
  ASSERT_FALSE(recorded.empty());
  const std::int64_t confirmed = joiner.net->Rollback().Remote().End();
  // The joiner has the recorded packets once, changed: nothing changes.
  std::int64_t now = paired + 500;
  for (TDatagram datagram : recorded) {
    datagram.Bytes[1 + datagram.Bytes.size() / 2] ^= 0x10;
    joiner.net->Receive(datagram, now);
  }
  EXPECT_EQ(joiner.net->Rollback().Remote().End(), confirmed) << "a changed packet was taken";
  // Then as they were: taken once; played again every tick, they are old news.
  for (const TDatagram& datagram : recorded) joiner.net->Receive(datagram, now);
  EXPECT_GT(joiner.net->Rollback().Remote().End(), confirmed);
  for (; now < paired + 8000; now += 16) {
    for (const TDatagram& datagram : recorded) joiner.net->Receive(datagram, now);
    joiner.net->Tick(now, {}, true);
    joiner.net->TakeOutgoing();
    const std::int64_t silent = now - (paired + 500);
    if (silent < TNetplay::kWaitingMs) {
      EXPECT_FALSE(joiner.net->Waiting()) << silent;
    } else if (silent > TNetplay::kWaitingMs && silent < TNetplay::kGoneMs) {
      EXPECT_TRUE(joiner.net->Waiting()) << silent;
    }
  }
  EXPECT_EQ(joiner.net->State(), ENetplayState::Gone);
}

}  // namespace
