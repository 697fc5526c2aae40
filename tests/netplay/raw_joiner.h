#pragma once
// A joiner that knows the code and sends whatever it likes: it pairs with a host's
// netplay through the ordinary handshake, handing the datagrams over directly, and then
// seals any message with the session's key, as a hostile peer with the code could.
#include <cstdint>
#include <optional>
#include <span>
#include <string>
#include <vector>

#include "netplay/handshake.h"
#include "netplay/netplay.h"

class TRawJoiner {
 public:
  // Pairs `host`, which waits for a joiner, with this joiner at `address`, from
  // `now_ms` on; whether they paired.
  TRawJoiner(const TNetplaySettings& settings, std::string address);
  bool Pair(TNetplay& host, std::int64_t now_ms);

  // `bytes` as this joiner would send them: sealed, from its address.
  TDatagram Sealed(std::vector<std::uint8_t> bytes) const;
  // What the host sent this joiner, opened; none when it does not open.
  std::optional<std::span<const std::uint8_t>> Opened(const TDatagram& datagram) const;
  const std::string& Address() const { return address_; }

 private:
  THandshake handshake_;
  std::string address_;
};
