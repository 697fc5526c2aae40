/*
 * Implements the room state machine. Open admits a connection if its prefix is under its limit.
 * Receive rate-limits and decodes a message, then either joins the connection to a room or relays
 * the bytes to the other peer. Tick and CloseAll close rooms and connections. Every departure goes
 * through Forget, which releases the prefix's count and, through Depart, frees the room slot and
 * then either tells the remaining peer or closes the emptied room. Each effect is appended to the
 * caller's TMeetingOutput rather than carried out, with a connection's Error send placed before
 * its close.
 */
#include "server/meeting.h"

#include <utility>

namespace {

// The index into TRoom::Peers: any role other than Host takes slot 1, so 1 - Slot is the other
// peer's slot.
std::size_t Slot(EMeetingRole role) { return role == EMeetingRole::Host ? 0 : 1; }

std::vector<std::uint8_t> Encode(EWireKind kind, std::uint8_t peers = 0) {
  TWireMessage message;
  message.Kind = kind;
  message.Peers = peers;
  return EncodeWire(message);
}

// One less of `key`, forgotten at none so that the map holds only the prefixes present.
void Release(std::map<std::string, std::size_t>& counts, const std::string& key) {
  if (const auto count = counts.find(key); count != counts.end() && --count->second == 0)
    counts.erase(count);
}

}  // namespace

TMeeting::TMeeting(TMeetingLimits limits) : limits_(limits) {}

void TMeeting::Open(TConnectionId id, const std::string& address, std::int64_t now_ms,
                    TMeetingOutput& out) {
  // A second Open of a known id changes nothing.
  if (connections_.contains(id)) return;
  // The connection is refused before it is stored, so it is closed without Forget. With the limit
  // at 16, a seventeenth connection from one prefix is refused while the sixteen stay open.
  if (const auto count = per_address_.find(address);
      count != per_address_.end() && count->second >= limits_.ConnectionsPerAddress) {
    ++counts_.Refused[static_cast<std::size_t>(ECloseReason::TooManyConnections)];
    out.Sends.push_back({id, EncodeError(ECloseReason::TooManyConnections)});
    out.Closes.push_back({id, ECloseReason::TooManyConnections});
    return;
  }
  ++per_address_[address];
  // Every connection starts as Host with no room. HeardMs starts at the open time, so Tick closes
  // a connection that has not joined a room within QuietMs.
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
  // The token is taken before decoding, so malformed messages use up the allowance too.
  if (!connection.Allowance.Take(now_ms)) return Refuse(id, ECloseReason::TooFast, out);
  const std::optional<TWireMessage> message = DecodeWire(bytes);
  if (!message || !FromClient(message->Kind)) return Refuse(id, ECloseReason::Malformed, out);
  // Only a well-formed client message counts as hearing from the connection.
  connection.HeardMs = now_ms;
  if (message->Kind == EWireKind::Join) return Join(id, connection, *message, now_ms, out);
  // Any message but Join, sent before the connection has joined a room, closes it as malformed.
  if (!connection.Room) return Refuse(id, ECloseReason::Malformed, out);
  // Passed on as it came; alone in its room, a peer's message only says it is still there.
  TRoom& room = rooms_.at(*connection.Room);
  room.HeardMs = now_ms;
  // A peer id of 0 is an empty slot, and then the bytes are dropped. room.HeardMs has already been
  // renewed, so the room stays open.
  if (const TConnectionId other = room.Peers[1 - Slot(connection.Role)]) {
    ++counts_.MessagesRelayed;
    counts_.BytesRelayed += bytes.size();
    out.Sends.push_back({other, std::vector<std::uint8_t>(bytes.begin(), bytes.end())});
  }
}

void TMeeting::Join(TConnectionId id, TConnection& connection, const TWireMessage& join,
                    std::int64_t now_ms, TMeetingOutput& out) {
  // A connection joins at most one room in its life; a second Join closes it.
  if (connection.Room) return Refuse(id, ECloseReason::Malformed, out);
  auto room = rooms_.find(join.Room);
  if (room == rooms_.end()) {
    // Draining and the room limits apply only to opening a new room; joining one that is open is
    // still allowed.
    if (draining_) return Refuse(id, ECloseReason::Draining, out);
    if (rooms_.size() >= limits_.MaxRooms) return Refuse(id, ECloseReason::ServerFull, out);
    if (const auto opened = rooms_per_address_.find(connection.Address);
        opened != rooms_per_address_.end() && opened->second >= limits_.RoomsPerAddress)
      return Refuse(id, ECloseReason::TooManyRooms, out);
    // The room is charged to the opener's prefix until the room itself closes, even when the
    // opener leaves first and the other peer stays.
    room = rooms_.emplace(join.Room, TRoom{{0, 0}, now_ms, connection.Address}).first;
    ++rooms_per_address_[connection.Address];
    ++counts_.RoomsOpened;
    out.Events.push_back({join.Room, "opened", ""});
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
  // Joined tells the new peer how many are in the room, itself included, and a waiting peer gets
  // PeerArrived.
  out.Sends.push_back({id, Encode(EWireKind::Joined, other ? 2 : 1)});
  if (other) {
    out.Sends.push_back({other, Encode(EWireKind::PeerArrived)});
    out.Events.push_back({join.Room, "paired", ""});
  }
}

void TMeeting::Leave(TConnectionId id, TMeetingOutput& out) { Forget(id, out); }

void TMeeting::Drop(TConnectionId id, ECloseReason reason, TMeetingOutput& out) {
  if (!connections_.contains(id)) return;
  ++counts_.Refused[static_cast<std::size_t>(reason)];
  Forget(id, out);
}

void TMeeting::Tick(std::int64_t now_ms, TMeetingOutput& out) {
  const std::string quiet = "quiet for " + std::to_string(limits_.QuietMs / 1000) + " s";
  // A room is judged by the last message from either of its peers, so one active peer keeps both
  // of them open.
  for (auto room = rooms_.begin(); room != rooms_.end();)
    room = now_ms - room->second.HeardMs < limits_.QuietMs
               ? std::next(room)
               : CloseRoom(room, ECloseReason::Quiet, quiet, out);
  // The ids are gathered first, because Refuse erases from connections_ and would break a loop
  // over it.
  std::vector<TConnectionId> idle;
  for (const auto& [id, connection] : connections_)
    if (!connection.Room && now_ms - connection.HeardMs >= limits_.QuietMs) idle.push_back(id);
  for (const TConnectionId id : idle) Refuse(id, ECloseReason::Quiet, out);
}

void TMeeting::CloseAll(TMeetingOutput& out) {
  // CloseRoom returns the iterator after the one it erased, so the walk stays valid.
  for (auto room = rooms_.begin(); room != rooms_.end();)
    room = CloseRoom(room, ECloseReason::Draining, "the server stopped", out);
  std::vector<TConnectionId> rest;
  for (const auto& entry : connections_) rest.push_back(entry.first);
  for (const TConnectionId id : rest) Refuse(id, ECloseReason::Draining, out);
}

TMeeting::TRooms::iterator TMeeting::CloseRoom(TRooms::iterator room, ECloseReason reason,
                                               std::string why, TMeetingOutput& out) {
  const TRoomId id = room->first;
  // The room is copied because the erase below destroys the map's entry.
  const TRoom closed = room->second;
  Release(rooms_per_address_, closed.Opener);
  const auto next = rooms_.erase(room);
  out.Events.push_back({id, "closed", std::move(why)});
  for (const TConnectionId peer : closed.Peers) {
    if (!peer) continue;
    // Clearing Room first makes Forget skip Depart, which would otherwise look up the room that
    // was just erased.
    connections_.at(peer).Room.reset();  // the room is gone: no one to tell
    Refuse(peer, reason, out);
  }
  return next;
}

void TMeeting::Refuse(TConnectionId id, ECloseReason reason, TMeetingOutput& out) {
  ++counts_.Refused[static_cast<std::size_t>(reason)];
  // The Error is queued before Forget, which may queue a PeerLeft for the other peer, and the
  // close is queued last.
  out.Sends.push_back({id, EncodeError(reason)});
  Forget(id, out);
  out.Closes.push_back({id, reason});
}

void TMeeting::Forget(TConnectionId id, TMeetingOutput& out) {
  const auto found = connections_.find(id);
  if (found == connections_.end()) return;
  // The connection is moved out before the erase, because Depart still needs its room and role.
  const TConnection connection = std::move(found->second);
  connections_.erase(found);
  Release(per_address_, connection.Address);
  Depart(connection, out);
}

void TMeeting::Depart(const TConnection& connection, TMeetingOutput& out) {
  if (!connection.Room) return;
  const auto room = rooms_.find(*connection.Room);
  // A reference to the stored array, so clearing the slot changes the room in the map.
  TConnectionId(&peers)[2] = room->second.Peers;
  peers[Slot(connection.Role)] = 0;
  if (const TConnectionId other = peers[1 - Slot(connection.Role)]) {
    out.Sends.push_back({other, Encode(EWireKind::PeerLeft)});
    out.Events.push_back({room->first, "a peer left", ""});
    return;
  }
  // The last peer has gone, so the opener's prefix gets back its room before the room is erased.
  Release(rooms_per_address_, room->second.Opener);
  out.Events.push_back({room->first, "closed", "its peers left"});
  rooms_.erase(room);
}
