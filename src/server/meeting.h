#pragma once
// The meeting server's rooms as a state machine, without sockets: it is told what each
// connection says and when, and answers with the bytes to send to which connection,
// the connections to close, and one line per room event. It holds no game state and
// never sees a session code, only room ids.
//
// A room opens when a first peer joins it, is paired while it has a host and a joiner,
// and closes when its last peer leaves or when neither has said anything for the
// quiet time. A client that breaks a rule is closed alone, after an Error message.
#include <cstddef>
#include <cstdint>
#include <map>
#include <optional>
#include <span>
#include <string>
#include <unordered_map>
#include <vector>

#include "server/token_bucket.h"
#include "server/wire.h"

// Chosen by whoever drives the meeting; never reused while the connection is open.
using TConnectionId = std::uint64_t;

struct TMeetingLimits {
  std::size_t MaxRooms = 10000;
  std::size_t ConnectionsPerAddress = 16;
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
  std::vector<TSend> Sends;         // in order, each before any close of its connection
  std::vector<TClose> Closes;       // the meeting has forgotten these connections already
  std::vector<std::string> Events;  // "room 1f3a9c0e: paired"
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
  // Closes what has been quiet too long; often enough, say once a second.
  void Tick(std::int64_t now_ms, TMeetingOutput& out);

  std::size_t Rooms() const { return rooms_.size(); }
  std::size_t Connections() const { return connections_.size(); }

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
  };

  void Join(TConnectionId id, TConnection& connection, const TWireMessage& join,
            std::int64_t now_ms, TMeetingOutput& out);
  // Sends the Error, forgets the connection and tells its room.
  void Refuse(TConnectionId id, ECloseReason reason, TMeetingOutput& out);
  void Forget(TConnectionId id, TMeetingOutput& out);
  void Depart(const TConnection& connection, TMeetingOutput& out);

  TMeetingLimits limits_;
  std::unordered_map<TConnectionId, TConnection> connections_;
  // Ordered by id: ids come from clients, who could pick ones that collide in a hash.
  std::map<TRoomId, TRoom> rooms_;
  std::map<std::string, std::size_t> per_address_;
};
