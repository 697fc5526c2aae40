#pragma once
// The meeting server's rooms as a state machine, without sockets: it is told what each
// connection says and when, and answers with the bytes to send to which connection,
// the connections to close, and one line per room event. It holds no game state and
// never sees a session code, only room ids.
//
// A room opens when a first peer joins it, is paired while it has a host and a joiner,
// and closes when its last peer leaves or when neither has said anything for the
// quiet time. A client that breaks a rule is closed alone, after an Error message.
//
// Connections are counted by their address's prefix (server/address_prefix.h), which
// the caller gives, and so are rooms: each is charged to the prefix of the peer that
// opened it for as long as it is open, so that one machine cannot take every room
// by opening them and handing them to others.
#include <array>
#include <cstddef>
#include <cstdint>
#include <map>
#include <optional>
#include <span>
#include <string>
#include <unordered_map>
#include <vector>

#include "server/room_event.h"
#include "server/token_bucket.h"
#include "server/wire.h"

// Chosen by whoever drives the meeting; never reused while the connection is open.
using TConnectionId = std::uint64_t;

struct TMeetingLimits {
  std::size_t MaxRooms = 10000;
  std::size_t ConnectionsPerAddress = 16;
  std::size_t RoomsPerAddress = 16;  // open at once, charged to the prefix that opened them
  std::int64_t QuietMs = 60000;
  // Netplay sends at most 60 datagrams a second; twice that, and twice again at once.
  std::int64_t MessagesPerSecond = 120;
  std::int64_t MessageBurst = 240;
};

struct TMeetingOutput {
  struct TSend {
    TConnectionId To;
    std::vector<std::uint8_t> Bytes;
  };
  struct TClose {
    TConnectionId Who;
    ECloseReason Reason;
  };
  std::vector<TSend> Sends;    // in order, each before any close of its connection
  std::vector<TClose> Closes;  // the meeting has forgotten these connections already
  std::vector<TRoomEvent> Events;
};

// Since the meeting began, for the server's metrics.
struct TMeetingCounts {
  std::uint64_t RoomsOpened = 0;
  std::uint64_t MessagesRelayed = 0;  // Signal and Relay passed to the other peer
  std::uint64_t BytesRelayed = 0;     // theirs, the kind byte counted
  // Errors sent, by their reason (ECloseReason's value; 0 unused).
  std::array<std::uint64_t, kCloseReasons + 1> Refused{};
};

class TMeeting {
 public:
  explicit TMeeting(TMeetingLimits limits);

  // Times are a monotonic clock's milliseconds. A connection the meeting does not know
  // (never opened, or closed already) is passed over.
  void Open(TConnectionId connection, const std::string& address, std::int64_t now_ms,
            TMeetingOutput& out);
  void Receive(TConnectionId connection, std::span<const std::uint8_t> bytes, std::int64_t now_ms,
               TMeetingOutput& out);
  // The connection went away by itself.
  void Leave(TConnectionId connection, TMeetingOutput& out);
  // The program closes the connection for a reason of its own (ECloseReason::Backlog):
  // counted as a refusal, with nothing sent to it.
  void Drop(TConnectionId connection, ECloseReason reason, TMeetingOutput& out);
  // Closes what has been quiet too long; often enough, say once a second.
  void Tick(std::int64_t now_ms, TMeetingOutput& out);
  // From now on no Join opens a room; the rooms open go on.
  void Drain() { draining_ = true; }
  // Closes every room and connection (ECloseReason::Draining).
  void CloseAll(TMeetingOutput& out);

  std::size_t Rooms() const { return rooms_.size(); }
  std::size_t Connections() const { return connections_.size(); }
  const TMeetingCounts& Counts() const { return counts_; }
  bool Draining() const { return draining_; }

 private:
  struct TConnection {
    std::string Address;
    TTokenBucket Allowance;
    std::optional<TRoomId> Room;
    EMeetingRole Role = EMeetingRole::Host;
    std::int64_t HeardMs;  // before it joins a room: it has that long to join one
  };
  struct TRoom {
    // By role: the host's, then the joiner's; 0 for none.
    TConnectionId Peers[2] = {0, 0};
    std::int64_t HeardMs = 0;
    std::string Opener;  // the prefix it is charged to
  };
  using TRooms = std::map<TRoomId, TRoom>;

  void Join(TConnectionId id, TConnection& connection, const TWireMessage& join,
            std::int64_t now_ms, TMeetingOutput& out);
  // Sends the Error, forgets the connection and tells its room.
  void Refuse(TConnectionId id, ECloseReason reason, TMeetingOutput& out);
  void Forget(TConnectionId id, TMeetingOutput& out);
  void Depart(const TConnection& connection, TMeetingOutput& out);
  // Forgets the room and closes its peers for `reason`; the next room.
  TRooms::iterator CloseRoom(TRooms::iterator room, ECloseReason reason, std::string why,
                             TMeetingOutput& out);

  TMeetingLimits limits_;
  std::unordered_map<TConnectionId, TConnection> connections_;
  // Ordered by id: ids come from clients, who could pick ones that collide in a hash.
  TRooms rooms_;
  std::map<std::string, std::size_t> per_address_, rooms_per_address_;
  TMeetingCounts counts_;
  bool draining_ = false;
};
