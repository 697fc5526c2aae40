// A game's side of a room: what the server's messages mean to it, when it keeps its
// room open, and the meeting server's address as a player types it.
#include "relay/relay_link.h"

#include <gtest/gtest.h>

#include <cstdint>
#include <optional>
#include <string>
#include <tuple>
#include <vector>

#include "relay/websocket_transport.h"

namespace {

using TBytes = std::vector<std::uint8_t>;

// Encodes a server message of `kind` with `payload` and `peers` as its peer count.
TBytes Message(EWireKind kind, TBytes payload = {}, std::uint8_t peers = 0) {
  TWireMessage message;
  message.Kind = kind;
  message.Payload = std::move(payload);
  message.Peers = peers;
  return EncodeWire(message);
}
// Joined with one peer leaves the link alone in its room; with two, it is paired at once.
const TBytes kAlone = Message(EWireKind::Joined, {}, 1),
             kPaired = Message(EWireKind::Joined, {}, 2);
const TBytes kArrived = Message(EWireKind::PeerArrived), kLeft = Message(EWireKind::PeerLeft);
const TBytes kDatagram = {1, 2, 3};
const TBytes kRelay = Message(EWireKind::Relay, kDatagram);
const TBytes kOffer = Message(EWireKind::Signal, {'{', '}'});

struct TStep {
  TBytes From;                     // what the server sends
  std::int64_t AtMs;               // then, the clock for the keep-alive
  std::optional<TBytes> Datagram;  // what the game is handed
  bool KeepsAlive;                 // a keep-alive is due
  std::string Problem;             // how the link stands after it
};

struct TCase {
  const char* Name;
  std::vector<TStep> Steps;
};

constexpr char kUnknown[] = "the meeting server sent a message this game does not know";

// In the first case a keep-alive is due at 0 ms on joining alone but not at 14999, none is due
// while paired even at 15000, and one is due again at once when the peer leaves at 40001. Relayed
// datagrams reach the game whether or not the server said a peer arrived, but one before any
// Joined is an unknown message.
const TCase kCases[] = {
    {"alone, then paired, then alone again",
     {{kAlone, 0, std::nullopt, true, ""},
      {kOffer, 1000, std::nullopt, false, ""},  // a page's signalling: only relayed games here
      {kRelay, 14999, kDatagram, false,
       ""},  // relayed before the server said so: the game sorts it out
      {kArrived, 15000, std::nullopt, false, ""},
      {kRelay, 40000, kDatagram, false, ""},
      {kLeft, 40001, std::nullopt, true, ""}}},
    {"paired at once", {{kPaired, 0, std::nullopt, false, ""}, {kRelay, 1, kDatagram, false, ""}}},
    {"a datagram before the server let it in", {{kRelay, 0, std::nullopt, false, kUnknown}}},
    {"garbage",
     {{kAlone, 0, std::nullopt, true, ""},
      {{0xff, 1}, 1, std::nullopt, false, kUnknown},
      {kRelay, 2, std::nullopt, false, kUnknown}}},
    {"a client's message",
     {{kAlone, 0, std::nullopt, true, ""},
      {TRelayLink(EMeetingRole::Host, {}).Join(), 1, std::nullopt, false, kUnknown}}},
    {"refused: the server's reason, in the game's words",
     {{EncodeError(ECloseReason::RoleTaken), 0, std::nullopt, false,
       "the meeting server closed the connection: the room has a peer in that role"}}},
};

// Each case starts a new joiner link; every step checks Receive's datagram, then KeepAlive at the
// step's time, then Problem, so a keep-alive taken in one step counts for the next.
TEST(RelayLink, ReadsTheServer) {
  for (const TCase& c : kCases) {
    TRelayLink link(EMeetingRole::Joiner, {});
    for (std::size_t i = 0; i < c.Steps.size(); ++i) {
      const TStep& step = c.Steps[i];
      SCOPED_TRACE(std::string(c.Name) + ", step " + std::to_string(i));
      EXPECT_EQ(link.Receive(step.From), step.Datagram);
      EXPECT_EQ(link.KeepAlive(step.AtMs).has_value(), step.KeepsAlive);
      // Once a problem is set it stays, and later datagrams are not handed on, as the garbage
      // case's last step shows.
      EXPECT_EQ(link.Problem(), step.Problem);
    }
  }
}

// A joiner alone in its room came with a code nobody hosts; a host waits there.
TEST(RelayLink, AJoinerWithoutAHostIsToldToCheckTheCode) {
  const std::string nobody = "nobody hosts that code on the meeting server: check the code";
  // Only a joiner told that it is alone gets the hint; a paired joiner or a host alone gets none,
  // and no link has one before the server speaks.
  for (const auto& [role, joined, says] : {std::tuple{EMeetingRole::Joiner, kAlone, nobody},
                                           {EMeetingRole::Joiner, kPaired, ""},
                                           {EMeetingRole::Host, kAlone, ""}}) {
    TRelayLink link(role, {});
    EXPECT_EQ(link.JoinProblem(), "");
    link.Receive(joined);
    EXPECT_EQ(link.JoinProblem(), says);
  }
}

TEST(RelayLink, KeepsItsRoomWhileAlone) {
  TRelayLink link(EMeetingRole::Host, {});
  EXPECT_FALSE(link.KeepAlive(0)) << "nothing before the server lets it in";
  link.Receive(kAlone);
  // The first keep-alive after joining is a Signal message; the next is due 15000 ms after it, so
  // 15099 is too early and 15100 is on time.
  const auto first = link.KeepAlive(100);
  ASSERT_TRUE(first);
  EXPECT_EQ(DecodeWire(*first)->Kind, EWireKind::Signal);
  EXPECT_FALSE(link.KeepAlive(15099));
  EXPECT_TRUE(link.KeepAlive(15100));
  // Closed stops keep-alives for good, and its text becomes the link's problem.
  link.Closed("gone");
  EXPECT_FALSE(link.KeepAlive(60000));
  EXPECT_EQ(link.Problem(), "gone");
}

TEST(RelayLink, JoinsAndWrapsDatagrams) {
  // Setting the first byte and byte 31 checks that Join carries the whole room id through
  // encoding.
  TRoomId room{};
  room[0] = 0xa1;
  room[31] = 0x7e;
  const auto join = DecodeWire(TRelayLink(EMeetingRole::Joiner, room).Join());
  ASSERT_TRUE(join);
  EXPECT_EQ(join->Role, EMeetingRole::Joiner);
  EXPECT_EQ(join->Room, room);
  // Wrap takes 1 to kMaxRelay bytes and refuses an empty datagram or one a byte over kMaxRelay; a
  // wrapped one decodes back to the same payload.
  for (const auto& [size, wraps] : {std::pair{std::size_t{1}, true},
                                    {kMaxRelay, true},
                                    {kMaxRelay + 1, false},
                                    {std::size_t{0}, false}}) {
    const auto wrapped = TRelayLink::Wrap(TBytes(size, 9));
    ASSERT_EQ(wrapped.has_value(), wraps) << size;
    if (wraps) {
      EXPECT_EQ(DecodeWire(*wrapped)->Payload, TBytes(size, 9));
    }
  }
}

TEST(ServerUrl, ParsesWhatPlayersType) {
  struct TUrlCase {
    const char* Text;
    std::optional<TServerUrl> Url;
  };
  // Ports default to 80 for ws and 443 for wss, the path to /, and an IPv6 host is written in
  // brackets that the parsed host drops. Refused are other schemes, no scheme, an empty host or
  // port, ports outside 1 to 65535 or signed, an unclosed bracket or text after it, user info and
  // a query.
  const TUrlCase cases[] = {
      {"ws://meet.example.org", TServerUrl{false, "meet.example.org", 80, "/"}},
      {"wss://meet.example.org/meet", TServerUrl{true, "meet.example.org", 443, "/meet"}},
      {"ws://127.0.0.1:24643", TServerUrl{false, "127.0.0.1", 24643, "/"}},
      {"ws://[::1]:24643/", TServerUrl{false, "::1", 24643, "/"}},
      {"wss://[2001:db8::7]", TServerUrl{true, "2001:db8::7", 443, "/"}},
      {"http://meet.example.org", std::nullopt},
      {"meet.example.org:24643", std::nullopt},
      {"ws://", std::nullopt},
      {"ws://:24643", std::nullopt},
      {"ws://host:", std::nullopt},
      {"ws://host:0", std::nullopt},
      {"ws://host:65536", std::nullopt},
      {"ws://host:-1", std::nullopt},
      {"ws://[::1", std::nullopt},
      {"ws://[::1]x", std::nullopt},
      {"ws://user@host", std::nullopt},
      {"ws://host/path?query", std::nullopt},
  };
  for (const TUrlCase& c : cases) {
    const auto url = ParseServerUrl(c.Text);
    ASSERT_EQ(url.has_value(), c.Url.has_value()) << c.Text;
    if (!url) continue;
    EXPECT_EQ(url->Tls, c.Url->Tls) << c.Text;
    EXPECT_EQ(url->Host, c.Url->Host) << c.Text;
    EXPECT_EQ(url->Port, c.Url->Port) << c.Text;
    EXPECT_EQ(url->Path, c.Url->Path) << c.Text;
  }
}

}  // namespace
