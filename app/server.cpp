// twinfire-server: where two games of TwinFire meet when one of them is a browser,
// which has no UDP. It pairs two peers by a room id (a hash of their session code),
// passes their WebRTC signalling between them, and relays their game datagrams when
// they cannot connect directly. It keeps no game state. docs/netplay-server.md.
#include <cstdint>
#include <iostream>
#include <limits>

#include "cli/command_line.h"
#include "websocket_meeting.h"

namespace {

constexpr char kProgram[] = "twinfire-server";
constexpr int kDefaultPort = 24643;

TCommandLine MakeCommandLine(TWebSocketOptions& options) {
  return TCommandLine(
      kProgram,
      "The meeting server for TwinFire's netplay: pairs two peers over WebSocket, passes\n"
      "their signalling and relays their datagrams. It never learns a session code.",
      "Each room event is one line on standard output. Serves until SIGINT or SIGTERM.\n"
      "Exit status: 0 stopped, 1 it could not listen, 2 a bad command line.",
      {{"--port", "N", "listen on port N, 0 for one the system picks (default 24643)",
        [&options](const std::string& value) {
          options.Port = static_cast<int>(WholeNumber("--port", value, 0, 65535));
        }},
       {"--bind", "ADDRESS",
        "listen on that address only, e.g. 127.0.0.1 behind a TLS proxy (default: every address)",
        KeepIn(options.Bind)},
       {"--max-rooms", "N", "at most N rooms at once (default 10000)",
        [&options](const std::string& value) {
          options.Limits.MaxRooms =
              static_cast<std::size_t>(WholeNumber("--max-rooms", value, 1, 10'000'000));
        }},
       {"--quiet-seconds", "N", "close a room after N seconds without a message (default 60)",
        [&options](const std::string& value) {
          options.Limits.QuietMs = WholeNumber("--quiet-seconds", value, 1, 86'400) * 1000;
        }},
       {"--connections-per-address", "N",
        "at most N connections from one address (default 16; behind a proxy, its limit instead)",
        [&options](const std::string& value) {
          options.Limits.ConnectionsPerAddress = static_cast<std::size_t>(
              WholeNumber("--connections-per-address", value, 1, 1'000'000));
        }}});
}

}  // namespace

int main(int argc, char** argv) {
  TWebSocketOptions options;
  options.Port = kDefaultPort;
  return RunProgram(MakeCommandLine(options), argc, argv, [&options] {
    ServeMeeting(options, std::cout);
    return kExitPlayed;
  });
}
