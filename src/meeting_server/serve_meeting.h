#pragma once
// twinfire-server's whole service: the meeting on a WebSocket port, its metrics on an
// HTTP port of their own if asked, until a signal stops it. SIGINT stops it at once;
// SIGTERM drains it: no new rooms, and the rooms open go on until they end or until
// the drain's time is up, when they are closed with a word to each peer.
#include <sys/socket.h>

#include <optional>
#include <ostream>
#include <string>

#include "meeting_server/event_log.h"
#include "meeting_server/meeting_sockets.h"
#include "server/listen_address.h"

// A balancer in front (HAProxy): its connections on a port of their own, each starting
// with a PROXY header that names its client (meeting_server/proxy_listener.h).
struct TBalancerPort {
  std::optional<TListenAddress> At;  // its host none: every address
  // The balancer's address: connections from any other are closed.
  std::optional<sockaddr_storage> Trusted;
};

struct TMeetingServerOptions {
  int Port = 0;                           // 0: one the system picks
  std::optional<std::string> Bind;        // an address; none: every address, IPv6 and IPv4
  std::optional<TListenAddress> Metrics;  // its host none: the loopback
  std::optional<TBalancerPort> Balancer;
  int DrainSeconds = 60;
  TMeetingSocketLimits Limits;
};

// Writes "listening on port N" to `events` once it listens, "metrics on port N" when it
// serves them and "balancer's connections on port N" when it takes them, then one line
// per room event. Returns once stopped; throws
// std::runtime_error when it cannot listen.
void ServeMeeting(TMeetingServerOptions options, TEventLog& events);
