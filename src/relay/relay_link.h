#pragma once
// A game's side of a room on the meeting server, without the socket: what it sends to
// join, what the server's messages mean, and how its datagrams travel as Relay
// messages. The server is as hostile as anything else on the network: a message that
// is not one the server sends ends the link with a problem, and a datagram it hands
// on is only ever bytes for the netplay core to authenticate.
#include <cstdint>
#include <optional>
#include <span>
#include <string>
#include <vector>

#include "server/wire.h"

class TRelayLink {
 public:
  TRelayLink(EMeetingRole role, const TRoomId& room);

  // The first message, once the WebSocket is open.
  std::vector<std::uint8_t> Join() const;
  // A message from the server: the other peer's datagram it carried, if any.
  std::optional<std::vector<std::uint8_t>> Receive(std::span<const std::uint8_t> message);
  // The Relay message for a datagram to the other peer; none for one too long to relay
  // (netplay's datagrams never are).
  static std::optional<std::vector<std::uint8_t>> Wrap(std::span<const std::uint8_t> datagram);
  // A message that keeps the room open while the other peer has not come: the server
  // closes a room nobody speaks in. `now_ms` is any steady clock; none while not due.
  std::optional<std::vector<std::uint8_t>> KeepAlive(std::int64_t now_ms);

  bool Joined() const { return joined_; }
  // Why the room is no good for this side once the server has let it in: the link's
  // problem, or for a joiner that came to a room without a host, a code nobody hosts.
  std::string JoinProblem() const;
  // Empty while the link is sound; why it ended, once it has.
  const std::string& Problem() const { return problem_; }
  // The connection closed or failed; `why` says how, when nothing the server said does.
  void Closed(const std::string& why);

 private:
  EMeetingRole role_;
  TRoomId room_;
  bool joined_ = false, paired_ = false;
  std::int64_t last_sent_ms_ = -1;
  std::string problem_;
};
