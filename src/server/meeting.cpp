#include "server/meeting.h"

#include <utility>

namespace {

// The start of a room's id, enough to tell rooms apart in a log; a hash of the code,
// never the code.
std::string RoomEvent(const TRoomId& room, const std::string& what) {
  return "room " + RoomHex(room, 4) + ": " + what;
}

std::size_t Slot(EMeetingRole role) { return role == EMeetingRole::Host ? 0 : 1; }

std::vector<std::uint8_t> Encode(EWireKind kind, std::uint8_t peers = 0) {
  TWireMessage message;
  message.Kind = kind;
  message.Peers = peers;
  return EncodeWire(message);
}

}  // namespace

TMeeting::TMeeting(TMeetingLimits limits) : limits_(limits) {}

void TMeeting::Open(TConnectionId id, const std::string& address, std::int64_t now_ms,
                    TMeetingOutput& out) {
  if (connections_.contains(id)) return;
  if (const auto count = per_address_.find(address);
      count != per_address_.end() && count->second >= limits_.ConnectionsPerAddress) {
    out.Sends.push_back({id, EncodeError(ECloseReason::TooManyConnections)});
    out.Closes.push_back({id, ECloseReason::TooManyConnections});
    return;
  }
  ++per_address_[address];
  connections_.emplace(
      id,
      TConnection{address, TTokenBucket(limits_.MessagesPerSecond, limits_.MessageBurst, now_ms),
                  std::nullopt, EMeetingRole::Host, now_ms});
}

void TMeeting::Receive(TConnectionId id, std::span<const std::uint8_t> bytes, std::int64_t now_ms,
                       TMeetingOutput& out) {
  const auto found = connections_.find(id);
  if (found == connections_.end()) return;
  TConnection& connection = found->second;
  if (!connection.Allowance.Take(now_ms)) return Refuse(id, ECloseReason::TooFast, out);
  const std::optional<TWireMessage> message = DecodeWire(bytes);
  if (!message || !FromClient(message->Kind)) return Refuse(id, ECloseReason::Malformed, out);
  connection.HeardMs = now_ms;
  if (message->Kind == EWireKind::Join) return Join(id, connection, *message, now_ms, out);
  if (!connection.Room) return Refuse(id, ECloseReason::Malformed, out);
  // Passed on as it came; alone in its room, a peer's message only says it is still there.
  TRoom& room = rooms_.at(*connection.Room);
  room.HeardMs = now_ms;
  if (const TConnectionId other = room.Peers[1 - Slot(connection.Role)])
    out.Sends.push_back({other, std::vector<std::uint8_t>(bytes.begin(), bytes.end())});
}

void TMeeting::Join(TConnectionId id, TConnection& connection, const TWireMessage& join,
                    std::int64_t now_ms, TMeetingOutput& out) {
  if (connection.Room) return Refuse(id, ECloseReason::Malformed, out);
  auto room = rooms_.find(join.Room);
  if (room == rooms_.end()) {
    if (rooms_.size() >= limits_.MaxRooms) return Refuse(id, ECloseReason::ServerFull, out);
    room = rooms_.emplace(join.Room, TRoom{}).first;
    out.Events.push_back(RoomEvent(join.Room, "opened"));
  } else if (room->second.Peers[0] && room->second.Peers[1]) {
    return Refuse(id, ECloseReason::RoomFull, out);
  } else if (room->second.Peers[Slot(join.Role)]) {
    return Refuse(id, ECloseReason::RoleTaken, out);
  }
  TRoom& joined = room->second;
  joined.Peers[Slot(join.Role)] = id;
  joined.HeardMs = now_ms;
  connection.Room = join.Room;
  connection.Role = join.Role;
  const TConnectionId other = joined.Peers[1 - Slot(join.Role)];
  out.Sends.push_back({id, Encode(EWireKind::Joined, other ? 2 : 1)});
  if (other) {
    out.Sends.push_back({other, Encode(EWireKind::PeerArrived)});
    out.Events.push_back(RoomEvent(join.Room, "paired"));
  }
}

void TMeeting::Leave(TConnectionId id, TMeetingOutput& out) { Forget(id, out); }

void TMeeting::Tick(std::int64_t now_ms, TMeetingOutput& out) {
  for (auto room = rooms_.begin(); room != rooms_.end();) {
    if (now_ms - room->second.HeardMs < limits_.QuietMs) {
      ++room;
      continue;
    }
    const TRoomId id = room->first;
    const TRoom quiet = room->second;
    room = rooms_.erase(room);
    out.Events.push_back(
        RoomEvent(id, "closed, quiet for " + std::to_string(limits_.QuietMs / 1000) + " s"));
    for (const TConnectionId peer : quiet.Peers) {
      if (!peer) continue;
      connections_.at(peer).Room.reset();  // the room is gone: no one to tell
      Refuse(peer, ECloseReason::Quiet, out);
    }
  }
  std::vector<TConnectionId> idle;
  for (const auto& [id, connection] : connections_)
    if (!connection.Room && now_ms - connection.HeardMs >= limits_.QuietMs) idle.push_back(id);
  for (const TConnectionId id : idle) Refuse(id, ECloseReason::Quiet, out);
}

void TMeeting::Refuse(TConnectionId id, ECloseReason reason, TMeetingOutput& out) {
  out.Sends.push_back({id, EncodeError(reason)});
  Forget(id, out);
  out.Closes.push_back({id, reason});
}

void TMeeting::Forget(TConnectionId id, TMeetingOutput& out) {
  const auto found = connections_.find(id);
  if (found == connections_.end()) return;
  const TConnection connection = std::move(found->second);
  connections_.erase(found);
  if (const auto count = per_address_.find(connection.Address); --count->second == 0)
    per_address_.erase(count);
  Depart(connection, out);
}

void TMeeting::Depart(const TConnection& connection, TMeetingOutput& out) {
  if (!connection.Room) return;
  const auto room = rooms_.find(*connection.Room);
  TConnectionId(&peers)[2] = room->second.Peers;
  peers[Slot(connection.Role)] = 0;
  if (const TConnectionId other = peers[1 - Slot(connection.Role)]) {
    out.Sends.push_back({other, Encode(EWireKind::PeerLeft)});
    out.Events.push_back(RoomEvent(room->first, "a peer left"));
    return;
  }
  out.Events.push_back(RoomEvent(room->first, "closed, its peers left"));
  rooms_.erase(room);
}
