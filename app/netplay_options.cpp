// The netplay options, the same in every build: one without netplay refuses them.
#include "netplay_side.h"

// The options returned hold references into `options`, so it must outlive the parse. --host and
// --join pass three more TOption fields than the others; OpenNetplay reads an empty value, which
// the header gives as the default for --host, as the default port for --host and as a HOST left to
// --server for --join.
std::vector<TOption> NetplayOptions(TNetplayOptions& options) {
  return {
      {"--host", "PORT", "play over the network: wait for one player to join (UDP port 24642)",
       KeepIn(options.listen), false, nullptr, true},
      {"--join", "HOST[:PORT]", "play over the network with the game hosted there",
       KeepIn(options.join), false, nullptr, true},
      {"--server", "URL",
       "meet the other player through this meeting server (ws:// or wss://), with "
       "--host or --join and no address",
       KeepIn(options.server)},
      {"--code", "CODE", "the session code (--join needs it; --host makes one up without it)",
       KeepIn(options.code)},
      {"--input-delay", "N", "frames (0 to 6; 2 without it) before the keys act, over the network",
       [&options](const std::string& given) {
         // From 0 to kMaxNetplayDelay (6) frames. Left unset, input_delay stays empty and
         // OpenNetplay keeps the settings' own delay.
         options.input_delay =
             static_cast<int>(WholeNumber("--input-delay", given, 0, kMaxNetplayDelay));
       }}};
}
