#pragma once
// What happens to a room, for the server's log: one line of text each by default, or
// one JSON object each for a collector. Only the start of the room's id is written: a
// hash of the session code, never the code.
#include <string>
#include <string_view>

#include "server/wire.h"

struct TRoomEvent {
  TRoomId Room{};
  std::string What;  // "opened", "paired", "a peer left", "closed"
  std::string Why;   // for "closed": "its peers left", "quiet for 60 s", "the server stopped"

  bool operator==(const TRoomEvent&) const = default;
};

// "room 2089524f: closed, quiet for 60 s"
std::string EventLine(const TRoomEvent& event);
// {"time":"2026-01-02T03:04:05Z","room":"2089524f","event":"closed","why":"quiet for 60 s"}
// with `time` as given; "why" only when there is one.
std::string EventJson(const TRoomEvent& event, std::string_view time);
