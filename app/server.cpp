// twinfire-server: where two games of TwinFire meet when one of them is a browser,
// which has no UDP. It pairs two peers by a room id (a hash of their session code),
// passes their WebRTC signalling between them, and relays their game datagrams when
// they cannot connect directly. It keeps no game state. docs/netplay-server.md.
#include <unistd.h>

#include <algorithm>
#include <fstream>
#include <functional>
#include <iostream>
#include <sstream>
#include <string>
#include <vector>

#include "cli/command_line.h"
#include "meeting_server/proxy_listener.h"
#include "meeting_server/serve_meeting.h"
#include "server/config_file.h"

namespace {

constexpr char kProgram[] = "twinfire-server";
constexpr int kDefaultPort = 24643;

// A Take for a count from 1 to `largest`, so a limit of zero is never accepted. It is stored as a
// size_t in `kept`.
std::function<void(const std::string&)> Count(std::string_view option, std::size_t& kept,
                                              std::int64_t largest) {
  return [option, &kept, largest](const std::string& value) {
    kept = static_cast<std::size_t>(WholeNumber(option, value, 1, largest));
  };
}

// Every Take writes through a reference into `limits`, so `limits` must outlive the parse,
// including the later --config pass.
std::vector<TOption> LimitOptions(TMeetingSocketLimits& limits) {
  TMeetingLimits& meeting = limits.Meeting;
  return {
      {"--max-rooms", "N", "at most N rooms at once (default 10000)",
       Count("--max-rooms", meeting.MaxRooms, 10'000'000)},
      {"--quiet-seconds", "N", "close a room after N seconds without a message (default 60)",
       [&meeting](const std::string& value) {
         // Seconds are stored as milliseconds: 60 becomes 60000, and the largest, 86,400, becomes
         // 86,400,000.
         meeting.QuietMs = WholeNumber("--quiet-seconds", value, 1, 86'400) * 1000;
       }},
      {"--connections-per-address", "N",
       "at most N connections from one address prefix (default 16; behind a proxy, its limit "
       "instead)",
       Count("--connections-per-address", meeting.ConnectionsPerAddress, 1'000'000)},
      {"--rooms-per-address", "N",
       "at most N rooms open at once that one address prefix opened (default 16)",
       Count("--rooms-per-address", meeting.RoomsPerAddress, 10'000'000)},
      {"--ipv4-prefix", "BITS",
       "count IPv4 clients by their /32 (default) or their /24; IPv6 ones by their /64",
       [&limits](const std::string& value) {
         // Only the exact strings "24" and "32" get through, so the stoi below always succeeds.
         if (value != "24" && value != "32")
           throw EUsage("--ipv4-prefix needs 24 or 32, not " + value);
         limits.Ipv4PrefixBits = std::stoi(value);
       }},
  };
}

std::vector<TOption> ServiceOptions(TMeetingServerOptions& options) {
  return {
      {"--metrics", "[ADDRESS:]PORT",
       "serve Prometheus metrics at /metrics there (default: none; ADDRESS: the loopback)",
       [&options](const std::string& value) {
         options.Metrics = ParseListenAddress(value);
         if (!options.Metrics) throw EUsage("--metrics needs [ADDRESS:]PORT, not " + value);
       }},
      {"--log-format", "text|json", "room events as lines of text (default) or JSON objects",
       [&options](const std::string& value) {
         if (value != "text" && value != "json")
           throw EUsage("--log-format needs text or json, not " + value);
         options.Limits.JsonLog = value == "json";
       }},
      {"--proxy-port", "[ADDRESS:]PORT",
       "take a balancer's connections there, each with a PROXY header (v1 or v2) naming its "
       "client (default: none; needs --proxy-from)",
       [&options](const std::string& value) {
         const std::optional<TListenAddress> at = ParseListenAddress(value);
         if (!at) throw EUsage("--proxy-port needs [ADDRESS:]PORT, not " + value);
         // Either proxy option makes the Balancer and fills its half. main later refuses a
         // Balancer that is missing the other half.
         if (!options.Balancer) options.Balancer.emplace();
         options.Balancer->At = *at;
       }},
      {"--proxy-from", "ADDRESS",
       "the balancer's address: the only one whose connections --proxy-port takes",
       [&options](const std::string& value) {
         const std::optional<sockaddr_storage> trusted = ParseTrustedAddress(value);
         if (!trusted) throw EUsage("--proxy-from needs a numeric address, not " + value);
         if (!options.Balancer) options.Balancer.emplace();
         options.Balancer->Trusted = *trusted;
       }},
      {"--drain-seconds", "N",
       "on SIGTERM, open no room and let the open ones go on for up to N seconds (default 60)",
       [&options](const std::string& value) {
         // 0 is allowed here, unlike the counts above.
         options.DrainSeconds = static_cast<int>(WholeNumber("--drain-seconds", value, 0, 86'400));
       }},
  };
}

// --config only keeps the file name. The file is read after the command line is parsed, so its
// lines can be skipped where the command line already gives the option.
TCommandLine MakeCommandLine(TMeetingServerOptions& options, std::optional<std::string>& config) {
  std::vector<TOption> all = {
      {"--config", "FILE", "read options from FILE too, as \"name = value\" lines", KeepIn(config)},
      {"--port", "N", "listen on port N, 0 for one the system picks (default 24643)",
       [&options](const std::string& value) {
         // Port 0 asks the system for a free port.
         options.Port = static_cast<int>(WholeNumber("--port", value, 0, 65535));
       }},
      {"--bind", "ADDRESS",
       "listen on that address only, e.g. 127.0.0.1 behind a TLS proxy (default: every address)",
       KeepIn(options.Bind)}};
  for (TOption& option : LimitOptions(options.Limits)) all.push_back(std::move(option));
  for (TOption& option : ServiceOptions(options)) all.push_back(std::move(option));
  return TCommandLine(
      kProgram,
      "The meeting server for TwinFire's netplay: pairs two peers over WebSocket, passes\n"
      "their signalling and relays their datagrams. It never learns a session code.",
      "Each room event is one line on standard output. SIGINT stops it; SIGTERM drains it.\n"
      "Options on the command line win over the same ones in the --config file.\n"
      "Exit status: 0 stopped, 1 it could not listen, 2 a bad command line or file.",
      std::move(all));
}

// Each option of the file that the command line does not give, read as if it did.
void ReadConfig(const TCommandLine& command_line, const std::string& path, int argc,
                const char* const* argv) {
  // The whole file is read into memory first. The check after reading catches a file that could
  // not be opened, because the ifstream constructor already set its failbit.
  std::ifstream file(path);
  std::stringstream text;
  text << file.rdbuf();
  if (!file) throw EUsage("cannot read " + path);
  std::vector<TConfigEntry> entries;
  try {
    entries = ParseConfig(text.str());
  } catch (const EConfigLine& error) {
    // Errors from parsing are reported as "PATH:LINE: reason", with the line taken from the
    // parser.
    throw EUsage(path + ":" + std::to_string(error.Line) + ": " + error.what());
  }
  for (const TConfigEntry& entry : entries) {
    const std::string name = "--" + entry.Key;
    const std::string where = path + ":" + std::to_string(entry.Line) + ": ";
    // These keys are refused because they would make a file read another file, or print help or
    // the version from inside a config.
    if (entry.Key == "config" || entry.Key == "help" || entry.Key == "version")
      throw EUsage(where + "unknown option " + entry.Key);
    // The command line wins: a key is skipped when some argument equals "--KEY" exactly.
    if (std::find(argv + 1, argv + argc, name) != argv + argc) continue;
    // Each entry is parsed as if it were a command line of its own, with program name, option and
    // value. The same Takes then apply the same ranges and checks as on the real command line.
    const char* const line[] = {kProgram, name.c_str(), entry.Value.c_str()};
    try {
      command_line.Parse(3, line);
    } catch (const EUsage& error) {
      throw EUsage(where + error.what());
    }
  }
}

}  // namespace

// The order matters: the command line is parsed, then the config fills the gaps, then the proxy
// pair is checked, and only then does the server listen.
int main(int argc, char** argv) {
  TMeetingServerOptions options;
  options.Port = kDefaultPort;
  std::optional<std::string> config;
  const TCommandLine command_line = MakeCommandLine(options, config);
  return RunProgram(command_line, argc, argv, [&] {
    if (config) ReadConfig(command_line, *config, argc, argv);
    // This check waits until the config has been read, so the two proxy options may come one from
    // the file and one from the command line.
    if (options.Balancer && (!options.Balancer->At || !options.Balancer->Trusted))
      throw EUsage("--proxy-port and --proxy-from go together");
    TEventLog events(STDOUT_FILENO);
    // kExitPlayed follows only when ServeMeeting returns, which is how a stop comes back here.
    ServeMeeting(options, events);
    return kExitPlayed;
  });
}
