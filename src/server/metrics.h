#pragma once
// The server's figures in Prometheus's text format (version 0.0.4), for its /metrics.
#include <cstddef>
#include <cstdint>
#include <string>

#include "server/meeting.h"

struct TServerFigures {
  std::size_t Rooms = 0;
  std::size_t Connections = 0;  // WebSocket connections the meeting knows
  std::size_t Sockets = 0;      // every TCP connection, the ones still in their handshake too
  bool Draining = false;
  TMeetingCounts Meeting;
  // Connections closed as soon as they were accepted, before a word: too many from
  // their prefix, or no descriptors to spare.
  std::uint64_t DroppedForAddress = 0, DroppedForDescriptors = 0;
  // Lines of the log dropped because its reader did not keep up.
  std::uint64_t LogLinesDropped = 0;
};

std::string MetricsText(const TServerFigures& figures);
