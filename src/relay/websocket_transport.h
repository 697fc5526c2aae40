#pragma once
// Netplay's datagrams through a room of the meeting server (twinfire-server), over a
// WebSocket: for a game that meets a page, which has no UDP, or a player it cannot
// reach directly. The socket is served on a thread of its own, so that a datagram
// leaves as soon as it is sent and arrives whatever the game's frame is doing; the
// game's thread only takes and hands over datagrams through a queue.
#include <condition_variable>
#include <cstdint>
#include <deque>
#include <memory>
#include <mutex>
#include <optional>
#include <string>
#include <string_view>
#include <thread>
#include <vector>

#include "netplay/transport.h"
#include "relay/relay_link.h"
#include "websocket/incoming_message.h"
#include "websocket/send_queue.h"

struct lws;
struct lws_context;

// A meeting server's address: ws://HOST[:PORT][/PATH] or wss://... (TLS). The port is
// the scheme's (80, 443) when left out, as in any URL; HOST may be [IPV6].
struct TServerUrl {
  bool Tls = false;
  std::string Host;
  int Port = 0;
  std::string Path;  // from its first '/', or "/"
};
std::optional<TServerUrl> ParseServerUrl(std::string_view text);

class TWebSocketTransport : public TTransport {
 public:
  // Connects to the server at `url` (the text it was parsed from names it in lines
  // and as the peer) and joins the room in `role`; returns once the server has let it
  // in. Throws std::runtime_error with a line saying what failed.
  TWebSocketTransport(const TServerUrl& url, const std::string& name, EMeetingRole role,
                      const TRoomId& room);
  // Sends what is still waiting (the netplay's goodbye), for a second at most, and closes.
  ~TWebSocketTransport() override;
  TWebSocketTransport(const TWebSocketTransport&) = delete;
  TWebSocketTransport& operator=(const TWebSocketTransport&) = delete;

  void Send(const TDatagram& datagram) override;
  std::optional<TDatagram> Poll() override;

  // The name every datagram from the other player comes under.
  const std::string& Peer() const { return name_; }
  // Empty while the connection is sound; why it ended, once it has.
  std::string Problem() const;

  // For the socket's callback only.
  int Event(lws* socket, int reason, void* in, std::size_t size);

 private:
  void Serve();
  void Close();
  void Queue(std::vector<std::uint8_t> message);  // with the lock held

  const std::string name_;
  lws_context* context_ = nullptr;
  std::thread thread_;

  // Guards everything below. Recursive: lws may call back into the transport from
  // inside a call the transport makes while it holds the lock (a failed write closes).
  mutable std::recursive_mutex mutex_;
  std::condition_variable_any changed_;
  TRelayLink link_;
  lws* socket_ = nullptr;  // while the WebSocket is open
  TSendQueue outgoing_;
  std::deque<std::vector<std::uint8_t>> incoming_;
  TIncomingMessage message_{kMaxWireMessage};  // a message whose fragments are still arriving
  bool finished_ = false;                      // the connection is over
  bool stopping_ = false, abandoned_ = false;
};
