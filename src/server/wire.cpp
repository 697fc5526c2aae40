/*
 * Converts the meeting server's binary messages to and from TWireMessage. DecodeWire reads the
 * first byte as the kind and accepts only the exact size each kind allows, refusing anything else
 * whole. EncodeWire writes the same layout back. EncodeError builds an Error message from a reason
 * and its ReasonText. RoomHex writes the start of a room id as text.
 */
#include "server/wire.h"

#include <algorithm>

namespace {

// The kind byte, the role byte and the 32 bytes of the room id: 34 bytes in all.
constexpr std::size_t kJoinSize = 1 + 1 + std::tuple_size_v<TRoomId>;

// This relies on the reasons being numbered without gaps from Malformed (1) to Draining (10); a
// reason added after Draining must move the upper bound.
bool KnownReason(std::uint8_t reason) {
  return reason >= static_cast<std::uint8_t>(ECloseReason::Malformed) &&
         reason <= static_cast<std::uint8_t>(ECloseReason::Draining);
}

// A payload that fits its kind: Signal and Relay carry something, up to their limit.
bool PayloadFits(EWireKind kind, std::size_t size) {
  // Only Signal, Relay and Error are checked here. An Error's text may be empty, but a Signal or
  // Relay payload may not.
  switch (kind) {
    case EWireKind::Signal: return size >= 1 && size <= kMaxSignal;
    case EWireKind::Relay: return size >= 1 && size <= kMaxRelay;
    case EWireKind::Error: return size <= kMaxErrorText;
    default: return size == 0;
  }
}

}  // namespace

std::string RoomHex(const TRoomId& room, std::size_t bytes) {
  constexpr char kHex[] = "0123456789abcdef";
  std::string hex;
  // The count is capped at the id's 32 bytes. Each byte gives two characters, high nibble first:
  // RoomHex(room, 4) gives 8 characters, and a first byte of 0x20 gives "20".
  for (std::size_t i = 0; i < bytes && i < room.size(); ++i) {
    hex += kHex[room[i] >> 4];
    hex += kHex[room[i] & 15];
  }
  return hex;
}

std::optional<TWireMessage> DecodeWire(std::span<const std::uint8_t> bytes) {
  // Checking the whole size first bounds every later check. An empty span has no kind byte to
  // read.
  if (bytes.empty() || bytes.size() > kMaxWireMessage) return std::nullopt;
  TWireMessage message;
  const std::uint8_t kind = bytes[0];
  const auto rest = bytes.subspan(1);
  switch (kind) {
    case static_cast<std::uint8_t>(EWireKind::Join):
      // The exact size is checked before rest[0] is read. The role must be 1 or 2 so that the cast
      // yields a named EMeetingRole.
      if (bytes.size() != kJoinSize || (rest[0] != 1 && rest[0] != 2)) return std::nullopt;
      message.Role = static_cast<EMeetingRole>(rest[0]);
      std::copy(rest.begin() + 1, rest.end(), message.Room.begin());
      break;
    case static_cast<std::uint8_t>(EWireKind::Joined):
      if (rest.size() != 1 || (rest[0] != 1 && rest[0] != 2)) return std::nullopt;
      message.Peers = rest[0];
      break;
    case static_cast<std::uint8_t>(EWireKind::PeerArrived):
    case static_cast<std::uint8_t>(EWireKind::PeerLeft):
      if (!rest.empty()) return std::nullopt;
      break;
    case static_cast<std::uint8_t>(EWireKind::Signal):
    case static_cast<std::uint8_t>(EWireKind::Relay):
      // A Signal may carry 1 to 4096 bytes and a Relay 1 to 600, so a Relay of 601 bytes is
      // refused even though it is under kMaxWireMessage.
      if (!PayloadFits(static_cast<EWireKind>(kind), rest.size())) return std::nullopt;
      message.Payload.assign(rest.begin(), rest.end());
      break;
    case static_cast<std::uint8_t>(EWireKind::Error):
      // The emptiness test comes first, so rest[0] exists and rest.size() - 1 cannot wrap around.
      // Then the reason must be known, and the text may be up to 100 bytes.
      if (rest.empty() || !KnownReason(rest[0]) || !PayloadFits(EWireKind::Error, rest.size() - 1))
        return std::nullopt;
      message.Reason = static_cast<ECloseReason>(rest[0]);
      message.Payload.assign(rest.begin() + 1, rest.end());
      break;
    default: return std::nullopt;
  }
  // The kind is set only after its checks pass.
  message.Kind = static_cast<EWireKind>(kind);
  return message;
}

// Writes only the fields that belong to the message's kind; the other fields are left out.
std::vector<std::uint8_t> EncodeWire(const TWireMessage& message) {
  std::vector<std::uint8_t> bytes{static_cast<std::uint8_t>(message.Kind)};
  switch (message.Kind) {
    case EWireKind::Join:
      // The role goes at offset 1 and the 32 id bytes at offsets 2 to 33.
      bytes.resize(kJoinSize);
      bytes[1] = static_cast<std::uint8_t>(message.Role);
      std::copy(message.Room.begin(), message.Room.end(), bytes.begin() + 2);
      break;
    case EWireKind::Joined: bytes.push_back(message.Peers); break;
    case EWireKind::Error:
      // The reason byte goes before the text, which the fallthrough then appends like any payload.
      bytes.push_back(static_cast<std::uint8_t>(message.Reason));
      [[fallthrough]];
    case EWireKind::Signal:
    case EWireKind::Relay:
      bytes.insert(bytes.end(), message.Payload.begin(), message.Payload.end());
      break;
    case EWireKind::PeerArrived:
    case EWireKind::PeerLeft: break;
  }
  return bytes;
}

// The server kinds Joined, PeerArrived, PeerLeft and Error are refused from a client.
bool FromClient(EWireKind kind) {
  return kind == EWireKind::Join || kind == EWireKind::Signal || kind == EWireKind::Relay;
}

std::string_view ReasonText(ECloseReason reason) {
  switch (reason) {
    case ECloseReason::Malformed: return "malformed message";
    case ECloseReason::RoomFull: return "the room is full";
    case ECloseReason::RoleTaken: return "the room has a peer in that role";
    case ECloseReason::ServerFull: return "the server has no room for another room";
    case ECloseReason::TooFast: return "too many messages";
    case ECloseReason::TooManyConnections: return "too many connections from that address";
    case ECloseReason::Quiet: return "nothing heard for too long";
    case ECloseReason::Backlog: return "reading too slowly";
    case ECloseReason::TooManyRooms: return "too many rooms from that address";
    case ECloseReason::Draining: return "the server is stopping";
  }
  // Reached only for a byte outside the enum's named values.
  return "closed";
}

// Every text in ReasonText is shorter than kMaxErrorText, so this message passes DecodeWire's
// Error check.
std::vector<std::uint8_t> EncodeError(ECloseReason reason) {
  const std::string_view text = ReasonText(reason);
  TWireMessage message;
  message.Kind = EWireKind::Error;
  message.Reason = reason;
  message.Payload.assign(text.begin(), text.end());
  return EncodeWire(message);
}
