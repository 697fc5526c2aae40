// Netplay over UDP, or through a meeting server: the options, the connection and the
// side's game.
#include "netplay_side.h"

#include <iostream>
#include <utility>

#include "meeting/room_id.h"
#include "netgame/netplay_game.h"
#include "netgame/state_hash.h"
#include "netplay/session_code.h"
#include "relay/websocket_transport.h"
#include "udp/udp_transport.h"

namespace {

// Netplay's lines go to standard error, whatever happens to standard output: a recording
// or a trace written there ("-") stays what it is, one a program can read back.
void SayOnStandardError(const std::string& line) { std::cerr << line << std::endl; }

// Why the connection itself failed, for one that can (a meeting server's); empty while
// it is sound.
using TConnectionProblem = std::function<std::string()>;

// Pairs a TNetplayGame with an optional check on the connection under it. The run plays on only
// while the game plays and the check reports nothing.
class TRun : public TNetplayGameRun {
 public:
  // Every argument after the connection check goes on to TNetplayGame's constructor. Start passes
  // the session, transport, settings, recording, caption callback and the line sink.
  template <typename... TArgs>
  explicit TRun(TConnectionProblem connection, TArgs&&... args)
      : connection_(std::move(connection)), game_(std::forward<TArgs>(args)...) {}
  // A meeting server that goes away takes the other player with it.
  bool Playing() const override { return game_.Playing() && Connection().empty(); }
  // The connection's problem comes first. When a meeting server has gone, that explains why the
  // game stopped better than the game's own report does.
  std::string Problem() const override {
    std::string problem = Connection();
    return problem.empty() ? game_.Problem() : problem;
  }

 private:
  // Empty when there is no check, as for UDP, where OpenNetplay passes nullptr.
  std::string Connection() const { return connection_ ? connection_() : std::string(); }

  TConnectionProblem connection_;
  TNetplayGame game_;
};

// Holds the transport and settings that OpenNetplay prepared. Start hands both, and the connection
// check, to the run it makes.
class TSide : public TNetplaySide {
 public:
  TSide(TNetplaySettings settings, std::unique_ptr<TTransport> transport,
        TConnectionProblem connection)
      : settings_(std::move(settings)),
        transport_(std::move(transport)),
        connection_(std::move(connection)) {}

  std::unique_ptr<TNetplayGameRun> Start(TSession& session, TSessionRecording recording,
                                         std::function<void(const std::string&)> caption) override {
    return std::make_unique<TRun>(connection_, session, *transport_, settings_, recording,
                                  std::move(caption), SayOnStandardError);
  }

 private:
  TNetplaySettings settings_;
  std::unique_ptr<TTransport> transport_;
  TConnectionProblem connection_;
};

// Splits the normalized code after its fourth character, so "K7QM3XPH" shows as "K7QM-3XPH".
void ShowCode(const std::string& code) {
  SayOnStandardError("session code: " + code.substr(0, 4) + "-" + code.substr(4));
}

// Both players in the room the code names on the meeting server at `url`.
std::unique_ptr<TNetplaySide> MeetThrough(const std::string& url, TNetplaySettings settings) {
  const auto parsed = ParseServerUrl(url);
  if (!parsed) throw EUsage("--server needs ws://HOST[:PORT][/PATH] or wss://HOST[:PORT][/PATH]");
  const bool host = settings.Role == ERole::Host;
  // The transport meets the other player in the room of the code's RoomId. The code itself is not
  // passed here.
  auto transport = std::make_unique<TWebSocketTransport>(
      *parsed, url, host ? EMeetingRole::Host : EMeetingRole::Joiner, RoomId(settings.Code));
  // Through a server, the peer comes from the transport for both roles, not from a typed address.
  settings.Host = transport->Peer();
  if (host) ShowCode(settings.Code);
  // The lambda keeps a reference to the heap object, not to the unique_ptr. It therefore stays
  // valid after `transport` moves into the TSide that owns it.
  TWebSocketTransport& connection = *transport;
  return std::make_unique<TSide>(std::move(settings), std::move(transport),
                                 [&connection] { return connection.Problem(); });
}

}  // namespace

// The option checks run before any socket opens, so a bad combination is refused before anything
// touches the network.
std::unique_ptr<TNetplaySide> OpenNetplay(const TNetplayOptions& options) {
  if (options.listen && options.join) throw EUsage("--host and --join go one without the other");
  if (!options.listen && !options.join) {
    if (options.code || options.input_delay || options.server)
      throw EUsage("--code, --input-delay and --server go with --host or --join");
    return nullptr;
  }
  if (options.join && !options.code)
    throw EUsage("--join needs --code CODE, the code the host shows");
  // Only one of listen or join is set at this point. With --server, that one must be empty, e.g.
  // "--join --server URL" and not "--join host --server URL".
  if (options.server && (options.listen ? !options.listen->empty() : !options.join->empty()))
    throw EUsage(
        "with --server, --host takes no PORT and --join no HOST: the server brings the games "
        "together");
  if (options.join && options.join->empty() && !options.server)
    throw EUsage("--join needs HOST, HOST:PORT or [IPV6]:PORT, or --server URL");
  TNetplaySettings settings;
  // Without --code, a new code is made up and goes through the same normalization as a typed one.
  const auto code =
      options.code ? NormalSessionCode(*options.code) : NormalSessionCode(NewSessionCode());
  if (!code) throw EUsage("--code needs the eight letters and digits the host shows, as K7QM-3XPH");
  settings.Code = *code;
  if (options.input_delay) settings.InputDelay = *options.input_delay;
  settings.Game = TWINFIRE_VERSION;
  settings.Fingerprint = DeterminismFingerprint();
  settings.Role = options.listen ? ERole::Host : ERole::Joiner;
  if (options.server) return MeetThrough(*options.server, std::move(settings));

  std::unique_ptr<TUdpTransport> transport;
  if (options.listen) {
    // An empty --host value gives kDefaultNetplayPort. Otherwise the port must be 1 to 65535, so
    // port 0 is refused.
    const auto port =
        options.listen->empty()
            ? kDefaultNetplayPort
            : static_cast<std::uint16_t>(WholeNumber("--host", *options.listen, 1, 65535));
    transport = TUdpTransport::Listen(port);
    ShowCode(settings.Code);
  } else {
    const auto where = ParseHostAndPort(*options.join);
    if (!where) throw EUsage("--join needs HOST, HOST:PORT or [IPV6]:PORT, or --server URL");
    transport = TUdpTransport::Toward(*where);
    settings.Host = transport->Peer();
  }
  // UDP has no connection check, so the run goes only by the game's own state.
  return std::make_unique<TSide>(std::move(settings), std::move(transport), nullptr);
}
