/*
 * Keeps a game's side of the meeting-server protocol as plain state, with no socket. Join encodes
 * the first message, Receive decodes each server message and updates joined_, paired_ and
 * problem_, and Wrap and KeepAlive build what goes out. Once problem_ is set it stays, and Receive
 * then ignores everything.
 */
#include "relay/relay_link.h"

#include <string_view>

namespace {

// Well inside the server's quiet time, which is a minute unless its operator says less.
constexpr std::int64_t kKeepAliveMs = 15000;

std::vector<std::uint8_t> Encode(EWireKind kind, std::span<const std::uint8_t> payload) {
  TWireMessage message;
  message.Kind = kind;
  message.Payload.assign(payload.begin(), payload.end());
  return EncodeWire(message);
}

}  // namespace

TRelayLink::TRelayLink(EMeetingRole role, const TRoomId& room) : role_(role), room_(room) {}

std::vector<std::uint8_t> TRelayLink::Join() const {
  TWireMessage message;
  message.Kind = EWireKind::Join;
  message.Role = role_;
  message.Room = room_;
  return EncodeWire(message);
}

std::optional<std::vector<std::uint8_t>> TRelayLink::Receive(std::span<const std::uint8_t> bytes) {
  if (!problem_.empty()) return std::nullopt;
  const auto message = DecodeWire(bytes);
  // Join never comes from the server, and before Joined only Joined or Error may come; any other
  // message, or bytes that do not decode, end the link.
  if (!message || message->Kind == EWireKind::Join ||
      (!joined_ && message->Kind != EWireKind::Joined && message->Kind != EWireKind::Error)) {
    problem_ = "the meeting server sent a message this game does not know";
    return std::nullopt;
  }
  switch (message->Kind) {
    case EWireKind::Joined:
      joined_ = true;
      // Joined with a count of 2 pairs at once; otherwise pairing waits for PeerArrived.
      paired_ = message->Peers == 2;
      break;
    case EWireKind::PeerArrived: paired_ = true; break;
    case EWireKind::PeerLeft: paired_ = false; break;
    case EWireKind::Relay: return message->Payload;
    case EWireKind::Error: {
      // The server's own text is shown only as far as it is the reason's: a line of
      // ours, not one a server chose.
      problem_ =
          "the meeting server closed the connection: " + std::string(ReasonText(message->Reason));
      break;
    }
    default: break;  // a page's WebRTC signalling: this game only relays
  }
  return std::nullopt;
}

std::optional<std::vector<std::uint8_t>> TRelayLink::Wrap(std::span<const std::uint8_t> datagram) {
  if (datagram.empty() || datagram.size() > kMaxRelay) return std::nullopt;
  return Encode(EWireKind::Relay, datagram);
}

std::optional<std::vector<std::uint8_t>> TRelayLink::KeepAlive(std::int64_t now_ms) {
  if (!joined_ || paired_ || !problem_.empty()) return std::nullopt;
  // A last_sent_ms_ of -1 means nothing has been sent yet, so the first due call sends; after one
  // at 1000 ms the next comes no sooner than 16000 ms.
  if (last_sent_ms_ >= 0 && now_ms - last_sent_ms_ < kKeepAliveMs) return std::nullopt;
  last_sent_ms_ = now_ms;
  static constexpr std::string_view kWaiting = "waiting";
  return Encode(EWireKind::Signal,
                std::span(reinterpret_cast<const std::uint8_t*>(kWaiting.data()), kWaiting.size()));
}

std::string TRelayLink::JoinProblem() const {
  // A joiner let in without a peer gets a problem even though problem_ is empty; a host waiting
  // alone has none.
  if (problem_.empty() && joined_ && role_ == EMeetingRole::Joiner && !paired_)
    return "nobody hosts that code on the meeting server: check the code";
  return problem_;
}

void TRelayLink::Closed(const std::string& why) {
  // The first reason wins: a server's Error text is not replaced by the close that follows it.
  if (problem_.empty()) problem_ = why;
}
