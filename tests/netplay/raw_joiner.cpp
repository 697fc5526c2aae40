/*
 * Pairs with a host's netplay by driving a handshake directly, handing each datagram to the host
 * without any link, then seals raw bytes with the agreed session send key and opens what the host
 * sent with its receive key.
 */
#include "netplay/raw_joiner.h"

#include "netplay/codec.h"
#include "netplay/keys.h"

TRawJoiner::TRawJoiner(const TNetplaySettings& settings, std::string address)
    : handshake_(settings), address_(std::move(address)) {}

bool TRawJoiner::Pair(TNetplay& host, std::int64_t now_ms) {
  // At most 8 rounds; each moves the clock on by kResendMs, so the handshake's resend timing fires
  // even if an answer was missed.
  for (int round = 0; round < 8 && !handshake_.Done(); ++round, now_ms += THandshake::kResendMs) {
    std::vector<TDatagram> to_host;
    handshake_.Tick(now_ms, to_host);
    for (const TDatagram& datagram : to_host) host.Receive({address_, datagram.Bytes}, now_ms);
    for (const TDatagram& answer : host.TakeOutgoing()) {
      const auto message = DecodeMessage(answer.Bytes);
      std::vector<TDatagram> more;
      // Answers that do not decode are skipped; the rest count as from the handshake's own peer.
      if (message) handshake_.Receive(*message, handshake_.Peer(), now_ms, more);
      for (const TDatagram& datagram : more) host.Receive({address_, datagram.Bytes}, now_ms);
    }
  }
  // Paired only when this side finished and the host runs too.
  return handshake_.Done() && host.State() == ENetplayState::Running;
}

TDatagram TRawJoiner::Sealed(std::vector<std::uint8_t> bytes) const {
  return {address_, Seal(std::move(bytes), handshake_.Keys().Send)};
}

std::optional<std::span<const std::uint8_t>> TRawJoiner::Opened(const TDatagram& datagram) const {
  return Open(datagram.Bytes, handshake_.Keys().Receive);
}
