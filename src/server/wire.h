#pragma once
// The meeting server's messages, both ways, as binary WebSocket messages whose first
// byte is the kind (docs/netplay-server.md). Everything a client sends is hostile: the
// decoder reads only messages of the sizes below and refuses anything else whole.
#include <array>
#include <cstddef>
#include <cstdint>
#include <optional>
#include <span>
#include <string>
#include <string_view>
#include <vector>

enum class EWireKind : std::uint8_t {
  Join = 1,         // client: role, room id
  Joined = 2,       // server: how many peers the room has now, the new one counted
  PeerArrived = 3,  // server: the other peer came
  PeerLeft = 4,     // server: the other peer went
  Signal = 5,       // both ways: WebRTC signalling, passed on as it is
  Relay = 6,        // both ways: a game datagram, passed on as it is
  Error = 7,        // server: why it closes this client, just before it does
};

enum class EMeetingRole : std::uint8_t { Host = 1, Joiner = 2 };

// Why the server closes a client; the Error message's reason byte.
enum class ECloseReason : std::uint8_t {
  Malformed = 1,           // not a message a client may send, or out of turn
  RoomFull = 2,            // the room has its two peers
  RoleTaken = 3,           // the room has a peer in that role already
  ServerFull = 4,          // no room for another room
  TooFast = 5,             // more messages than the rate allows
  TooManyConnections = 6,  // from that address
  Quiet = 7,               // nothing heard for the quiet time
  Backlog = 8,             // it reads what it is sent too slowly (the server program's own)
  TooManyRooms = 9,        // its address has opened its share of the rooms
  Draining = 10,           // the server is stopping: no new rooms, and at last none at all
};
constexpr std::size_t kCloseReasons = 10;

// A room's name: a hash of the session code that only the clients know.
using TRoomId = std::array<std::uint8_t, 32>;

constexpr std::size_t kMaxSignal = 4096;  // an SDP offer or answer with room to spare
constexpr std::size_t kMaxRelay = 600;    // a netplay datagram, well under one MTU
constexpr std::size_t kMaxErrorText = 100;
constexpr std::size_t kMaxWireMessage = 1 + kMaxSignal;

struct TWireMessage {
  EWireKind Kind = EWireKind::Join;
  EMeetingRole Role = EMeetingRole::Host;         // Join
  TRoomId Room{};                                 // Join
  std::uint8_t Peers = 0;                         // Joined: 1 or 2
  ECloseReason Reason = ECloseReason::Malformed;  // Error
  std::vector<std::uint8_t> Payload;              // Signal, Relay (not empty); Error: its text

  bool operator==(const TWireMessage&) const = default;
};

// The first `bytes` bytes of a room id in hexadecimal: in the server's log lines, and in
// the path of a client's URL that a balancer routes rooms by.
std::string RoomHex(const TRoomId& room, std::size_t bytes);

// The message those bytes are exactly, or none.
std::optional<TWireMessage> DecodeWire(std::span<const std::uint8_t> bytes);
std::vector<std::uint8_t> EncodeWire(const TWireMessage& message);

// Whether a client may send a message of that kind.
bool FromClient(EWireKind kind);

// The Error message for a reason, with its text; the text alone, for the close frame.
std::vector<std::uint8_t> EncodeError(ECloseReason reason);
std::string_view ReasonText(ECloseReason reason);
