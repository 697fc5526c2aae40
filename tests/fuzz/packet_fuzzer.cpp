// libFuzzer: any datagram, as a host waiting for a joiner receives it. The decoder
// either refuses it or reads a message that encodes back to exactly those bytes, and
// the handshake takes whatever it is without harm.
#include <cstdint>
#include <cstdlib>
#include <span>
#include <vector>

#include "netplay/codec.h"
#include "netplay/handshake.h"

namespace {

THandshake& Host() {
  static THandshake host = [] {
    TNetplaySettings settings;
    settings.Code = "K7QM3XPH";
    settings.Game = "1.0.0";
    return THandshake(settings);
  }();
  return host;
}

}  // namespace

extern "C" int LLVMFuzzerTestOneInput(const std::uint8_t* data, std::size_t size) {
  const std::span<const std::uint8_t> bytes(data, size);
  const auto message = DecodeMessage(bytes);
  if (!message) return 0;
  if (EncodeMessage(*message) != std::vector<std::uint8_t>(bytes.begin(), bytes.end()))
    std::abort();
  static std::int64_t now_ms = 0;
  std::vector<TDatagram> out;
  Host().Receive(*message, size % 2 ? "a" : "b", now_ms += 100, out);
  Host().TakeNotices();
  for (const TDatagram& answer : out)
    if (!DecodeMessage(answer.Bytes)) std::abort();
  return 0;
}
