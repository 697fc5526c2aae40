// Netplay over UDP: the options, the socket and the side's game.
#include "netplay_side.h"

#include <iostream>
#include <utility>

#include "netplay/netplay_game.h"
#include "netplay/session_code.h"
#include "netplay/state_hash.h"
#include "udp/udp_transport.h"

namespace {

class TRun : public TNetplayGameRun {
 public:
  template <typename... TArgs>
  explicit TRun(TArgs&&... args) : game_(std::forward<TArgs>(args)...) {}
  bool Playing() const override { return game_.Playing(); }
  const std::string& Problem() const override { return game_.Problem(); }

 private:
  TNetplayGame game_;
};

class TUdpSide : public TNetplaySide {
 public:
  TUdpSide(TNetplaySettings settings, std::unique_ptr<TUdpTransport> transport)
      : settings_(std::move(settings)), transport_(std::move(transport)) {}

  std::unique_ptr<TNetplayGameRun> Start(
      TSession& session, TSessionRecording recording,
      std::function<void(const std::string&)> caption) override {
    return std::make_unique<TRun>(session, *transport_, settings_, recording, std::move(caption),
                                  [](const std::string& line) { std::cout << line << std::endl; });
  }

 private:
  TNetplaySettings settings_;
  std::unique_ptr<TUdpTransport> transport_;
};

}  // namespace

std::unique_ptr<TNetplaySide> OpenNetplay(const TNetplayOptions& options) {
  if (options.listen && options.join) throw EUsage("--host and --join go one without the other");
  if (!options.listen && !options.join) {
    if (options.code || options.input_delay)
      throw EUsage("--code and --input-delay go with --host or --join");
    return nullptr;
  }
  if (options.join && !options.code) throw EUsage("--join needs --code CODE, the code the host shows");
  TNetplaySettings settings;
  const auto code = options.code ? NormalSessionCode(*options.code) : NormalSessionCode(NewSessionCode());
  if (!code) throw EUsage("--code needs the eight letters and digits the host shows, as K7QM-3XPH");
  settings.Code = *code;
  if (options.input_delay) settings.InputDelay = *options.input_delay;
  settings.Game = TWINFIRE_VERSION;
  settings.Fingerprint = DeterminismFingerprint();
  std::unique_ptr<TUdpTransport> transport;
  if (options.listen) {
    settings.Role = ERole::Host;
    const auto port = options.listen->empty()
                          ? kDefaultNetplayPort
                          : static_cast<std::uint16_t>(WholeNumber("--host", *options.listen, 1, 65535));
    transport = TUdpTransport::Listen(port);
    std::cout << "session code: " << code->substr(0, 4) << '-' << code->substr(4) << std::endl;
  } else {
    settings.Role = ERole::Joiner;
    const auto where = ParseHostAndPort(*options.join);
    if (!where) throw EUsage("--join needs HOST, HOST:PORT or [IPV6]:PORT");
    transport = TUdpTransport::Toward(*where);
    settings.Host = transport->Peer();
  }
  return std::make_unique<TUdpSide>(std::move(settings), std::move(transport));
}
