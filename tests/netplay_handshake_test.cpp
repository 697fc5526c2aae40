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

// Both sides of one handshake, and what an observer of it has: every message, and even
// the code, but not the ephemeral secrets.
struct TCapturedHandshake {
  TNonce joiner_nonce = NewNonce(), host_nonce = NewNonce();
  TEphemeral joiner = NewEphemeral(), host = NewEphemeral();
  std::vector<std::uint8_t> hello = Encoded(EMessage::Hello, joiner_nonce, joiner);
  std::vector<std::uint8_t> challenge = Encoded(EMessage::Challenge, host_nonce, host);
  TDigest transcript = Transcript(hello, challenge);

  static std::vector<std::uint8_t> Encoded(EMessage kind, const TNonce& nonce,
                                           const TEphemeral& pair) {
    return EncodeMessage(TIntro{kind, kProtocolVersion, kTestGame, {}, nonce, pair.Public});
  }
  THandshakeKeys Keys(const TKey& code_key, ERole role, const TEphemeral& mine) const {
    const TPublicKey& theirs = role == ERole::Host ? joiner.Public : host.Public;
    return *HandshakeKeys(code_key, role, mine, theirs, transcript);
  }
};

TEST(SessionKeys, ACapturedHandshakeAndAGuessOfTheCodeGiveNothing) {
  const TCapturedHandshake h;
  const TKey key = CodeKey(kTestCode, h.joiner_nonce, h.host_nonce);
  const THandshakeKeys hosts = h.Keys(key, ERole::Host, h.host);
  const THandshakeKeys joiners = h.Keys(key, ERole::Joiner, h.joiner);
  const auto packet = Seal(EncodeMessage(TBye{1}), hosts.Session.Send);
  ASSERT_TRUE(Open(packet, joiners.Session.Receive).has_value());
  EXPECT_FALSE(Open(packet, hosts.Session.Receive).has_value()) << "sent back to its sender";
  EXPECT_TRUE(IsProof(Proof(joiners, ERole::Joiner), hosts, ERole::Joiner));
  EXPECT_TRUE(IsProof(Proof(hosts, ERole::Host), joiners, ERole::Host));
  EXPECT_FALSE(IsProof(Proof(joiners, ERole::Joiner), hosts, ERole::Host)) << "sent back";
  // Even with the right code, keys of the observer's own make other proofs and keys:
  // the session needs the secrets of the two key pairs.
  const TEphemeral observer = NewEphemeral();
  for (const ERole role : {ERole::Host, ERole::Joiner}) {
    const THandshakeKeys guessed = h.Keys(key, role, observer);
    EXPECT_FALSE(IsProof(Proof(joiners, ERole::Joiner), guessed, ERole::Joiner));
    EXPECT_FALSE(Open(packet, guessed.Session.Receive).has_value());
    EXPECT_FALSE(Open(packet, guessed.Session.Send).has_value());
  }
  // A wrong code, or the same code with other nonces, or another transcript: nothing.
  const TKey wrong = CodeKey("K7QM3XPJ", h.joiner_nonce, h.host_nonce);
  const TKey other_salt = CodeKey(kTestCode, h.host_nonce, h.joiner_nonce);
  EXPECT_NE(wrong, key);
  EXPECT_NE(other_salt, key);
  for (const TKey& code_key : {wrong, other_salt}) {
    const THandshakeKeys guessed = h.Keys(code_key, ERole::Joiner, h.joiner);
    EXPECT_FALSE(IsProof(Proof(guessed, ERole::Joiner), hosts, ERole::Joiner));
    EXPECT_FALSE(Open(packet, guessed.Session.Receive).has_value());
  }
  const auto other =
      HandshakeKeys(key, ERole::Joiner, h.joiner, h.host.Public, Transcript(h.challenge, h.hello));
  EXPECT_FALSE(IsProof(Proof(*other, ERole::Joiner), hosts, ERole::Joiner));
  // A public key of small order is no key.
  EXPECT_FALSE(HandshakeKeys(key, ERole::Joiner, h.joiner, TPublicKey{}, h.transcript));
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
  RunPeers(link, {&host, &joiner}, 0, THandshake::kRefusalGraceMs + 1000);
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

TEST(NetplayPairing, AHostPairsOnce) {
  TSimLink link({10, 0, 0, 0}, 1);
  TTestPeer host(link, "host", TestSettings(ERole::Host));
  TTestPeer joiner(link, "joiner", TestSettings(ERole::Joiner));
  const std::int64_t now = RunPeers(link, {&host, &joiner}, 0, 500);
  ASSERT_EQ(host.net->State(), ENetplayState::Running);
  TTestPeer late(link, "late", TestSettings(ERole::Joiner));
  late.next_tick_us = now * 1000;
  RunPeers(link, {&host, &joiner, &late}, now, now + THandshake::kRefusalGraceMs + 500);
  EXPECT_EQ(late.net->State(), ENetplayState::Refused);
  EXPECT_EQ(late.net->Problem(), "the host is already playing with someone else");
  EXPECT_EQ(joiner.net->State(), ENetplayState::Running);
}

struct TSquatterCase {
  const char* name;
  int hellos_per_second;
  bool proves;  // answers each challenge with a proof of a wrong code
};

class NetplaySquatter : public ::testing::TestWithParam<TSquatterCase> {};

// Someone without the code sends well-formed Hellos from one address, from before the
// joiner starts: the joiner pairs as fast as on a quiet host, and the squatter gets its
// share of answers a second, no more.
TEST_P(NetplaySquatter, CannotKeepTheJoinerOut) {
  const TSquatterCase& c = GetParam();
  TSimLink link({20, 0, 0, 0}, 1);
  TTestPeer host(link, "host", TestSettings(ERole::Host));
  TSimLink::TEnd& squatter = link.End("squatter");
  TIntro hello{EMessage::Hello, kProtocolVersion,
               kTestGame,       TestSettings(ERole::Joiner).Fingerprint,
               NewNonce(),      NewEphemeral().Public};
  std::int64_t sent = 0, answers = 0, now = 0;
  const auto squat = [&] {
    for (; sent < (now + 1) * c.hellos_per_second / 1000; ++sent)
      squatter.Send({"host", EncodeMessage(hello)});
    while (const auto answer = squatter.Poll()) {
      ++answers;
      const auto challenge = DecodeMessage(answer->Bytes);
      const auto* intro = challenge ? std::get_if<TIntro>(&*challenge) : nullptr;
      if (c.proves && intro)
        squatter.Send({"host", EncodeMessage(TProof{hello.Nonce, hello.Public, intro->Nonce, {}})});
    }
    ++now;
    return false;
  };
  now = RunPeers(link, {&host}, 0, 1500, squat);
  TTestPeer joiner(link, "joiner", TestSettings(ERole::Joiner));
  joiner.next_tick_us = now * 1000;
  const std::int64_t joined = now;
  RunPeers(link, {&host, &joiner}, now, now + 1000, [&] {
    squat();
    return joiner.net->State() == ENetplayState::Running;
  });
  EXPECT_EQ(joiner.net->State(), ENetplayState::Running);
  EXPECT_EQ(host.net->State(), ENetplayState::Running);
  // Hello, Challenge, Proof, Welcome: two round trips of 40 ms, and a frame's tick.
  EXPECT_LE(now - joined, 100);
  // Answers to hellos, and to the wrong proofs as many refusals.
  const std::int64_t seconds = now / 1000 + 1;
  EXPECT_LE(answers, seconds * THandshake::kAnswersPerSender * (c.proves ? 2 : 1));
  EXPECT_GT(answers, 0);
}

INSTANTIATE_TEST_SUITE_P(Table, NetplaySquatter,
                         ::testing::Values(TSquatterCase{"three_a_second", 3, false},
                                           TSquatterCase{"two_thousand_a_second", 2000, false},
                                           TSquatterCase{"proving_wrong_codes", 2000, true}),
                         [](const auto& info) { return std::string(info.param.name); });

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

// The link goes down (for what is sent from then on) just before the joiner's proof, or
// just after it, when only the Welcome is lost, for longer than the joiner waits for a
// Welcome before it says Hello again: once the link is back, the two pair at the next
// proof sent again.
TEST(NetplayPairing, AJoinerWhoseProofOrWelcomeWasLostPairsOnceTheLinkIsBack) {
  for (const std::int64_t down_ms : {30, 41}) {
    TSimLink link({20, 0, 0, 0}, 1);
    TTestPeer host(link, "host", TestSettings(ERole::Host));
    TTestPeer joiner(link, "joiner", TestSettings(ERole::Joiner));
    std::int64_t now = RunPeers(link, {&host, &joiner}, 0, down_ms);
    link.Up = false;
    now = RunPeers(link, {&host, &joiner}, now, now + THandshake::kRetryMs + 1000);
    link.Up = true;
    const std::int64_t back = now;
    now = RunPeers(link, {&host, &joiner}, now, now + 5000,
                   [&] { return joiner.net->State() == ENetplayState::Running; });
    EXPECT_EQ(joiner.net->State(), ENetplayState::Running) << down_ms;
    EXPECT_LE(now - back, THandshake::kResendMs + 100) << down_ms;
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
