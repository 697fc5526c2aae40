#pragma once
// The PROXY protocol's header (HAProxy's, versions 1 and 2): the few bytes a balancer
// sends first on each connection it opens to an instance, naming the client it came
// from. It is read only from a balancer the server was told to trust; anyone else could
// name any address.
#include <sys/socket.h>

#include <cstddef>
#include <cstdint>
#include <optional>
#include <span>

enum class EProxyHeader { Incomplete, Invalid, Read };

struct TProxyHeader {
  EProxyHeader Status = EProxyHeader::Incomplete;
  std::size_t Size = 0;  // its bytes, once read: what follows is the client's own
  // The client's address and port; none for the balancer's own connections (a health
  // check) or a protocol it does not name.
  std::optional<sockaddr_storage> Source;
};

// The longest header read: version 1's is at most 107 bytes, and version 2's addresses
// with the extensions a balancer adds fit well within this.
constexpr std::size_t kMaxProxyHeader = 1024;

// Reads the header at the start of what the connection has sent so far.
TProxyHeader ReadProxyHeader(std::span<const std::uint8_t> bytes);
