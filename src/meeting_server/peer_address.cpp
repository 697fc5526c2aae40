/*
 * Reduces a peer's address to the prefix string AddressPrefix makes of its raw bytes, taken from a
 * given sockaddr_storage or from getpeername on a socket. Two per-socket options are also set
 * here: a small send buffer, and a close that discards unsent data.
 */
#include "meeting_server/peer_address.h"

#include <netinet/in.h>

#include <cstdint>
#include <span>

#include "server/address_prefix.h"

namespace {
// Doubled by the kernel for its own bookkeeping: 64 KiB in all, a few seconds of
// relayed play at any rate the meeting allows.
constexpr int kSendBuffer = 32 * 1024;
}  // namespace

std::string PeerPrefix(const sockaddr_storage& peer, int ipv4_bits) {
  if (peer.ss_family == AF_INET) {
    const auto& v4 = reinterpret_cast<const sockaddr_in&>(peer);
    // s_addr is in network order, so its four bytes go most significant first.
    return AddressPrefix(std::span(reinterpret_cast<const std::uint8_t*>(&v4.sin_addr.s_addr), 4),
                         ipv4_bits);
  }
  if (peer.ss_family == AF_INET6) {
    const auto& v6 = reinterpret_cast<const sockaddr_in6&>(peer);
    return AddressPrefix(std::span(v6.sin6_addr.s6_addr, 16), ipv4_bits);
  }
  // Any other family, including a failed getpeername, gives AddressPrefix no bytes at all.
  return AddressPrefix({}, ipv4_bits);
}

std::string PeerPrefix(int socket, int ipv4_bits) {
  sockaddr_storage peer{};
  socklen_t size = sizeof peer;
  // On failure the family is made unknown rather than trusting what was written.
  if (getpeername(socket, reinterpret_cast<sockaddr*>(&peer), &size) != 0)
    peer.ss_family = AF_UNSPEC;
  return PeerPrefix(peer, ipv4_bits);
}

void CapSendBuffer(int socket) {
  setsockopt(socket, SOL_SOCKET, SO_SNDBUF, &kSendBuffer, sizeof kSendBuffer);
}

void DiscardOnClose(int socket) {
  // Lingering for zero seconds makes close reset the connection and drop what the kernel still
  // holds unsent.
  const linger reset{1, 0};
  setsockopt(socket, SOL_SOCKET, SO_LINGER, &reset, sizeof reset);
}
