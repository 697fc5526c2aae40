#pragma once
// The meeting server's rooms (src/server/) on libwebsockets: each WebSocket is a
// connection of the meeting, each binary message one message to it, and a second's
// timer its clock. What the meeting sends waits in the connection's queue until the
// socket takes it; a client that lets too much wait is closed, so that one that never
// reads cannot grow the server.
#include <cstdint>
#include <optional>
#include <ostream>
#include <string>

#include "server/meeting.h"

struct TWebSocketOptions {
  int Port = 0;                     // 0: one the system picks
  std::optional<std::string> Bind;  // an address; none: every address, IPv6 and IPv4
  TMeetingLimits Limits;
};

// Serves until SIGINT or SIGTERM. Writes "listening on port N" to `events` once it
// listens, then one line per room event. Throws std::runtime_error when it cannot listen.
void ServeMeeting(const TWebSocketOptions& options, std::ostream& events);
