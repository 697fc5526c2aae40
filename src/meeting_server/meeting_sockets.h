#pragma once
// The meeting server's rooms (src/server/) on libwebsockets' sockets: each WebSocket is
// a connection of the meeting, each binary message one message to it, and a second's
// timer its clock. Every TCP connection counts against its address's prefix from the
// moment it is accepted, and against the descriptors the process may open. What the
// meeting sends waits in the connection's queue until the socket takes it; a client that
// lets too much wait is cut off at once, with what the kernel holds for it.
#include <sys/socket.h>

#include <cstddef>
#include <cstdint>
#include <map>
#include <optional>
#include <ostream>
#include <string>
#include <unordered_map>

#include "meeting_server/event_log.h"
#include "server/meeting.h"
#include "server/metrics.h"
#include "websocket/incoming_message.h"
#include "websocket/send_queue.h"

struct lws;

struct TMeetingSocketLimits {
  TMeetingLimits Meeting;
  int Ipv4PrefixBits = 32;
  std::size_t MaxSockets = 1024;  // below the descriptors the process may open
  bool JsonLog = false;           // room events as JSON objects instead of lines
};

class TMeetingSockets {
 public:
  // Room events and the server's own lines go to `log`.
  TMeetingSockets(const TMeetingSocketLimits& limits, TEventLog& log);

  // A TCP connection accepted just now, before lws makes anything of it: false to hang
  // up at once (no descriptors to spare, or its prefix has twice its connections).
  bool Admit(const sockaddr_storage& peer);
  // A connection that a trusted balancer passed on: its client is `peer`, not the
  // socket's own peer, once lws makes a connection of it (or until it fails to).
  void Proxied(int descriptor, const sockaddr_storage& peer);
  void Unproxied(int descriptor) { proxied_.erase(descriptor); }
  // Its lws connection, made after Admit let it in.
  void Accepted(lws* socket);
  // The connection became a WebSocket.
  void Opened(lws* socket);
  void Received(lws* socket, const void* bytes, std::size_t size);
  // Sends the next message waiting, or closes a client the meeting is done with;
  // false to have lws close it.
  bool Writable(lws* socket);
  // The WebSocket closed; the connection's last moment comes after.
  void Closed(lws* socket);
  void Destroyed(lws* socket);
  void Tick();

  void Drain() { meeting_.Drain(); }
  void CloseAll();
  std::size_t Rooms() const { return meeting_.Rooms(); }
  std::size_t Sockets() const { return clients_.size(); }
  std::string Metrics() const;

 private:
  struct TClient {
    std::string Prefix;
    TConnectionId Id = 0;  // 0 until it is a WebSocket
    TSendQueue Outgoing;
    TIncomingMessage Incoming{kMaxWireMessage};
    // Set once the meeting has forgotten it: what it still says is passed over, and it
    // is closed with this reason once its queue is sent.
    std::optional<ECloseReason> Closing;
  };

  void Leave(TClient& client);
  void Apply(TMeetingOutput& out);
  void Queue(TConnectionId to, const std::vector<std::uint8_t>& bytes, TMeetingOutput& out);
  void Event(const TRoomEvent& event);
  void Line(const std::string& line);

  TMeetingSocketLimits limits_;
  TMeeting meeting_;
  const TEventLog& log_;
  std::ostream events_;
  std::unordered_map<lws*, TClient> clients_;
  std::unordered_map<TConnectionId, lws*> by_id_;
  std::map<std::string, std::size_t> per_prefix_;
  std::unordered_map<int, std::string> proxied_;  // by descriptor: its client's prefix
  TConnectionId next_id_ = 1;
  std::uint64_t dropped_for_address_ = 0, dropped_for_descriptors_ = 0;
  bool out_of_descriptors_ = false;  // said once until there are some to spare again
};
