// The meeting server's rooms, step by step: each case is what connections say and when,
// and everything the meeting answers, in order.
#include "server/meeting.h"

#include <gtest/gtest.h>

#include <array>
#include <cstdint>
#include <string>
#include <vector>

namespace {

using TBytes = std::vector<std::uint8_t>;

// Small limits, so that each is reached in a few steps.
constexpr TMeetingLimits kLimits{.MaxRooms = 2,
                                 .ConnectionsPerAddress = 3,
                                 .RoomsPerAddress = 2,
                                 .QuietMs = 1000,
                                 .MessagesPerSecond = 10,
                                 .MessageBurst = 4};

// A join for `role` into the room whose id is `room` followed by zeros; EventLine prints the id's
// first four bytes as hex, so 0xa1 shows as room a1000000.
TBytes Join(EMeetingRole role, std::uint8_t room) {
  TWireMessage join;
  join.Role = role;
  join.Room[0] = room;
  return EncodeWire(join);
}
// A message of `kind` whose payload is `size` bytes of 0x42; Lines prints only the payload size,
// so kSignal reads as signal 300.
TBytes Pass(EWireKind kind, std::size_t size) {
  TWireMessage message;
  message.Kind = kind;
  message.Payload.assign(size, 0x42);
  return EncodeWire(message);
}
const TBytes kHostA = Join(EMeetingRole::Host, 0xa1), kJoinA = Join(EMeetingRole::Joiner, 0xa1);
const TBytes kHostB = Join(EMeetingRole::Host, 0xb2), kHostC = Join(EMeetingRole::Host, 0xc3);
const TBytes kSignal = Pass(EWireKind::Signal, 300), kRelay = Pass(EWireKind::Relay, 40);
const TBytes kGarbage = {0xff, 0x00, 0x13};
// A lone byte of the kind the server sends when a peer leaves, so that a client can send it back
// to the server.
const TBytes kPeerLeft = {static_cast<std::uint8_t>(EWireKind::PeerLeft)};

struct TStep {
  enum EOp { Open, Receive, Leave, Tick, Drop, Drain, CloseAll } Op;
  TConnectionId Who = 0;
  TBytes Bytes = {};
  std::int64_t NowMs = 0;
  std::string Address = "192.0.2.1";
};

TStep Open(TConnectionId who, std::string address = "192.0.2.1") {
  return {TStep::Open, who, {}, 0, std::move(address)};
}
TStep Say(TConnectionId who, const TBytes& bytes, std::int64_t now_ms = 0) {
  return {TStep::Receive, who, bytes, now_ms};
}
TStep Leave(TConnectionId who) { return {TStep::Leave, who}; }
TStep Tick(std::int64_t now_ms) { return {TStep::Tick, 0, {}, now_ms}; }
TStep DropSlowReader(TConnectionId who) { return {TStep::Drop, who}; }
const TStep kDrain = {TStep::Drain}, kCloseAll = {TStep::CloseAll};

// A step's answers as lines: "2 <- joined 1", "3 <- error 2", "close 3 for 2",
// "room a1000000: paired".
std::vector<std::string> Lines(const TMeetingOutput& out) {
  std::vector<std::string> lines;
  // All sends come first, then closes, then room events, so an expected answer lists each step's
  // lines in that grouping, whatever order the meeting produced them in.
  for (const auto& send : out.Sends) {
    const auto message = DecodeWire(send.Bytes);
    std::string line = std::to_string(send.To) + " <- ";
    // Bytes that do not decode show as undecodable, and a kind not named below shows by its
    // number, so an unexpected send still appears in the answers.
    if (!message)
      line += "undecodable";
    else if (message->Kind == EWireKind::Joined)
      line += "joined " + std::to_string(message->Peers);
    else if (message->Kind == EWireKind::PeerArrived)
      line += "peer arrived";
    else if (message->Kind == EWireKind::PeerLeft)
      line += "peer left";
    else if (message->Kind == EWireKind::Signal)
      line += "signal " + std::to_string(message->Payload.size());
    else if (message->Kind == EWireKind::Relay)
      line += "relay " + std::to_string(message->Payload.size());
    else if (message->Kind == EWireKind::Error)
      line += "error " + std::to_string(static_cast<int>(message->Reason));
    else
      line += "kind " + std::to_string(static_cast<int>(message->Kind));
    lines.push_back(line);
  }
  for (const auto& close : out.Closes)
    lines.push_back("close " + std::to_string(close.Who) + " for " +
                    std::to_string(static_cast<int>(close.Reason)));
  for (const TRoomEvent& event : out.Events) lines.push_back(EventLine(event));
  return lines;
}

struct TMeetingCase {
  std::string Name;
  std::vector<TStep> Steps;
  std::vector<std::string> Answers;
  std::size_t Rooms, Connections;  // after the last step
  // Each case runs under kLimits unless it names other limits.
  TMeetingLimits Limits = kLimits;
};

// Room for more rooms than one prefix's share, so that the share is what refuses.
constexpr TMeetingLimits kShares{.MaxRooms = 10, .ConnectionsPerAddress = 3, .RoomsPerAddress = 2};

// 1 and 2 paired in room a1.
const std::vector<TStep> kPaired = {Open(1), Open(2), Say(1, kHostA), Say(2, kJoinA)};
// A host first gets joined 1 and opens the room; the joiner then gets joined 2 and the host hears
// that a peer arrived.
const std::vector<std::string> kPairedAnswers = {"1 <- joined 1", "room a1000000: opened",
                                                 "2 <- joined 2", "1 <- peer arrived",
                                                 "room a1000000: paired"};

// Takes the first list by value, so kPaired and kPairedAnswers stay as they are while each case
// appends its own steps or lines.
std::vector<TStep> Then(std::vector<TStep> steps, const std::vector<TStep>& more) {
  steps.insert(steps.end(), more.begin(), more.end());
  return steps;
}
std::vector<std::string> Then(std::vector<std::string> lines,
                              const std::vector<std::string>& more) {
  lines.insert(lines.end(), more.begin(), more.end());
  return lines;
}

// In the burst case each connection has its own allowance of four: connection 1 sends a join and
// three signals at 0 ms and stays; connection 2 does the same, then at 100 ms ten per second have
// refilled one, so its first signal there passes and its second is refused with error 5. The
// signals of a peer alone are answered with nothing, so they never show in the answers.
const std::vector<TMeetingCase> kCases = {
    {"a host and a joiner meet, either first",
     {Open(1), Open(2), Say(2, kJoinA), Say(1, kHostA)},
     {"2 <- joined 1", "room a1000000: opened", "1 <- joined 2", "2 <- peer arrived",
      "room a1000000: paired"},
     1,
     2},
    {"signals and datagrams pass both ways as they came",
     Then(kPaired, {Say(1, kSignal), Say(2, kSignal), Say(2, kRelay), Say(1, kRelay)}),
     Then(kPairedAnswers, {"2 <- signal 300", "1 <- signal 300", "1 <- relay 40", "2 <- relay 40"}),
     1, 2},
    {"a peer alone is heard, and what it sends goes nowhere",
     {Open(1), Say(1, kHostA), Say(1, kSignal, 900), Tick(1800)},
     {"1 <- joined 1", "room a1000000: opened"},
     1,
     1},
    {"a peer that leaves is heard of, and the last one closes the room",
     Then(kPaired, {Leave(1), Leave(2)}),
     Then(kPairedAnswers, {"2 <- peer left", "room a1000000: a peer left",
                           "room a1000000: closed, its peers left"}),
     0, 0},
    {"a peer that comes back pairs the room again",
     Then(kPaired, {Leave(2), Open(3), Say(3, kJoinA)}),
     Then(kPairedAnswers, {"1 <- peer left", "room a1000000: a peer left", "3 <- joined 2",
                           "1 <- peer arrived", "room a1000000: paired"}),
     1, 2},
    {"a room with two peers refuses a third", Then(kPaired, {Open(3), Say(3, kHostA)}),
     Then(kPairedAnswers, {"3 <- error 2", "close 3 for 2"}), 1, 2},
    {"a room refuses a second host",
     {Open(1), Open(2), Say(1, kHostA), Say(2, kHostA)},
     {"1 <- joined 1", "room a1000000: opened", "2 <- error 3", "close 2 for 3"},
     1,
     1},
    {"garbage closes its sender alone", Then(kPaired, {Open(3), Say(3, kGarbage), Say(1, kRelay)}),
     Then(kPairedAnswers, {"3 <- error 1", "close 3 for 1", "2 <- relay 40"}), 1, 2},
    {"a peer that sends garbage leaves its room", Then(kPaired, {Say(1, kGarbage)}),
     Then(kPairedAnswers,
          {"1 <- error 1", "2 <- peer left", "close 1 for 1", "room a1000000: a peer left"}),
     1, 1},
    {"a server's message from a client is malformed", Then(kPaired, {Say(2, kPeerLeft)}),
     Then(kPairedAnswers,
          {"2 <- error 1", "1 <- peer left", "close 2 for 1", "room a1000000: a peer left"}),
     1, 1},
    {"a signal before joining is out of turn",
     {Open(1), Say(1, kSignal)},
     {"1 <- error 1", "close 1 for 1"},
     0,
     0},
    {"joining twice is out of turn",
     {Open(1), Say(1, kHostA), Say(1, kHostB)},
     {"1 <- joined 1", "room a1000000: opened", "1 <- error 1", "close 1 for 1",
      "room a1000000: closed, its peers left"},
     0,
     0},
    {"no more rooms than the limit",
     {Open(1), Open(2), Open(3, "192.0.2.2"), Say(1, kHostA), Say(2, kHostB), Say(3, kHostC)},
     {"1 <- joined 1", "room a1000000: opened", "2 <- joined 1", "room b2000000: opened",
      "3 <- error 4", "close 3 for 4"},
     2,
     2},
    {"no more connections from one address than the limit",
     {Open(1), Open(2), Open(3), Open(4), Open(5, "2001:db8::1"), Leave(1), Open(6)},
     {"4 <- error 6", "close 4 for 6"},
     0,
     4},
    {"a prefix opens only its share of rooms, each charged to it while it is open",
     {Open(1, "P"), Open(2, "P"), Open(3, "P"), Open(4, "Q"), Say(1, kHostA), Say(2, kHostB),
      Say(3, kHostC), Say(4, kJoinA), Leave(1), Open(5, "P"), Say(5, kHostC), Leave(4),
      Open(6, "P"), Say(6, kHostC)},
     {"1 <- joined 1", "room a1000000: opened", "2 <- joined 1", "room b2000000: opened",
      "3 <- error 9", "close 3 for 9", "4 <- joined 2", "1 <- peer arrived",
      "room a1000000: paired", "4 <- peer left", "room a1000000: a peer left", "5 <- error 9",
      "close 5 for 9", "room a1000000: closed, its peers left", "6 <- joined 1",
      "room c3000000: opened"},
     2,
     2,
     kShares},
    {"a draining meeting opens no room; its rooms go on until all are closed",
     Then(kPaired, {kDrain, Open(3), Say(3, kHostB), Say(1, kRelay), Open(4), kCloseAll}),
     Then(kPairedAnswers, {"3 <- error 10", "close 3 for 10", "2 <- relay 40", "1 <- error 10",
                           "2 <- error 10", "4 <- error 10", "close 1 for 10", "close 2 for 10",
                           "close 4 for 10", "room a1000000: closed, the server stopped"}),
     0, 0},
    {"a reader too slow for the program leaves its room, told nothing",
     Then(kPaired, {DropSlowReader(2), Say(1, kRelay)}),
     Then(kPairedAnswers, {"1 <- peer left", "room a1000000: a peer left"}), 1, 1},
    {"a burst past the allowance closes its sender; the rate refills it",
     {Open(1), Say(1, kHostA), Say(1, kSignal), Say(1, kSignal), Say(1, kSignal), Open(2),
      Say(2, kHostB), Say(2, kSignal), Say(2, kSignal), Say(2, kSignal), Say(2, kSignal, 100),
      Say(2, kSignal, 100)},
     {"1 <- joined 1", "room a1000000: opened", "2 <- joined 1", "room b2000000: opened",
      "2 <- error 5", "close 2 for 5", "room b2000000: closed, its peers left"},
     1,
     1},
    {"a quiet room closes with both its peers, and so does a connection that joins nothing",
     Then(kPaired, {Open(3), Say(1, kRelay, 500), Tick(1499), Tick(1500)}),
     Then(kPairedAnswers,
          {"2 <- relay 40", "3 <- error 7", "close 3 for 7", "1 <- error 7", "2 <- error 7",
           "close 1 for 7", "close 2 for 7", "room a1000000: closed, quiet for 1 s"}),
     0, 0},
    {"what a closed connection still sends is passed over",
     Then(kPaired, {Open(3), Say(3, kGarbage), Say(3, kHostA), Leave(3)}),
     Then(kPairedAnswers, {"3 <- error 1", "close 3 for 1"}), 1, 2},
};

// A fresh meeting per case and a fresh output per step whose lines are appended, so the answers
// are the whole case's output in step order.
TEST(ServerMeeting, AnswersEachCaseOfTheTable) {
  for (const TMeetingCase& test : kCases) {
    SCOPED_TRACE(test.Name);
    TMeeting meeting(test.Limits);
    std::vector<std::string> answers;
    for (const TStep& step : test.Steps) {
      TMeetingOutput out;
      switch (step.Op) {
        // Open is always at 0 ms. In the share case P opens a1 and b2, so 3 is refused; Q's
        // connection 4 joins a1, and when host 1 leaves, a1 stays open with 4 alone and still
        // charged to P, so 5 is refused too; only when 4 leaves and a1 closes can 6 open c3,
        // ending with rooms b2 and c3 and connections 2 and 6.
        case TStep::Open: meeting.Open(step.Who, step.Address, step.NowMs, out); break;
        case TStep::Receive: meeting.Receive(step.Who, step.Bytes, step.NowMs, out); break;
        case TStep::Leave: meeting.Leave(step.Who, out); break;
        // The quiet case relays at 500 ms; at 1499 nothing closes, and at 1500, QuietMs after that
        // relay, the room closes with both its peers, and connection 3, which joined nothing,
        // closes in the same tick.
        case TStep::Tick: meeting.Tick(step.NowMs, out); break;
        // Drop is always for Backlog; the dropped peer is sent nothing and only its partner hears
        // that it left.
        case TStep::Drop: meeting.Drop(step.Who, ECloseReason::Backlog, out); break;
        // Drain writes no output: connections still open, but a join is refused with error 10
        // while the room already open goes on relaying, and CloseAll then sends error 10 to every
        // connection, joined or not, and closes them.
        case TStep::Drain: meeting.Drain(); break;
        case TStep::CloseAll: meeting.CloseAll(out); break;
      }
      const std::vector<std::string> lines = Lines(out);
      answers.insert(answers.end(), lines.begin(), lines.end());
    }
    EXPECT_EQ(answers, test.Answers);
    // Counted after the last step: a closed connection leaves the count, and a room goes when its
    // last peer leaves.
    EXPECT_EQ(meeting.Rooms(), test.Rooms);
    EXPECT_EQ(meeting.Connections(), test.Connections);
  }
}

TEST(ServerMeeting, CountsWhatItRelaysAndRefuses) {
  TMeeting meeting(kLimits);
  TMeetingOutput out;
  // The steps are only opens and receives, so two branches suffice; out collects every step's
  // output and is never read.
  for (const TStep& step : Then(kPaired, {Say(1, kRelay), Say(2, kSignal), Say(2, kGarbage)})) {
    if (step.Op == TStep::Open)
      meeting.Open(step.Who, step.Address, step.NowMs, out);
    else
      meeting.Receive(step.Who, step.Bytes, step.NowMs, out);
  }
  meeting.Drop(1, ECloseReason::Backlog, out);
  const TMeetingCounts& counts = meeting.Counts();
  EXPECT_EQ(counts.RoomsOpened, 1u);
  // The relay and the signal; joins and the refused garbage are not counted.
  EXPECT_EQ(counts.MessagesRelayed, 2u);
  // Whole encoded messages are counted, not their 40- and 300-byte payloads.
  EXPECT_EQ(counts.BytesRelayed, kRelay.size() + kSignal.size());
  // Indexed by the close reason's value, with one count each for the garbage and the drop.
  std::array<std::uint64_t, kCloseReasons + 1> refused{};
  refused[static_cast<std::size_t>(ECloseReason::Malformed)] = 1;
  refused[static_cast<std::size_t>(ECloseReason::Backlog)] = 1;
  EXPECT_EQ(counts.Refused, refused);
}

}  // namespace
