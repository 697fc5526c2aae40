/*
 * Chooses a version from the first bytes and parses it. Both parsers return Incomplete (the
 * default TProxyHeader) while more bytes could still make a header, and Invalid once they cannot.
 * They return Read with the header's size once it is whole, with an optional source whose port is
 * in network order. Callers call again with the longer prefix until the status is no longer
 * Incomplete.
 */
#include "meeting_server/proxy_header.h"

#include <arpa/inet.h>
#include <netinet/in.h>

#include <algorithm>
#include <cstring>
#include <sstream>
#include <string>

namespace {

// Compared with the first 12 bytes; a shorter prefix that matches so far also counts, so ReadV2
// can wait for the rest.
constexpr std::uint8_t kV2Signature[12] = {0x0D, 0x0A, 0x0D, 0x0A, 0x00, 0x0D,
                                           0x0A, 0x51, 0x55, 0x49, 0x54, 0x0A};
constexpr std::size_t kV1Longest = 107;

TProxyHeader Invalid() { return {EProxyHeader::Invalid, 0, std::nullopt}; }

std::optional<std::uint16_t> Port(const std::string& text) {
  // Strict decimal: "0" passes, "08080" and "+80" do not; five digits keep stoul far from
  // overflow, and "65536" is caught below.
  if (text.empty() || text.size() > 5 || !std::all_of(text.begin(), text.end(), ::isdigit) ||
      (text.size() > 1 && text[0] == '0'))
    return std::nullopt;
  const unsigned long port = std::stoul(text);
  if (port > 65535) return std::nullopt;
  return static_cast<std::uint16_t>(port);
}

// "PROXY TCP4 SOURCE DESTINATION SPORT DPORT\r\n", or TCP6, or UNKNOWN and anything.
TProxyHeader ReadV1(std::span<const std::uint8_t> bytes) {
  const std::string_view text(reinterpret_cast<const char*>(bytes.data()),
                              std::min(bytes.size(), kV1Longest));
  const std::size_t end = text.find("\r\n");
  // No line end yet: Incomplete while fewer than 107 bytes are in, Invalid once 107 have come
  // without one.
  if (end == std::string_view::npos) return bytes.size() >= kV1Longest ? Invalid() : TProxyHeader{};
  TProxyHeader header{EProxyHeader::Read, end + 2, std::nullopt};
  std::istringstream words{std::string(text.substr(0, end))};
  std::string proxy, family, source, destination, source_port, destination_port, extra;
  words >> proxy >> family;
  if (proxy != "PROXY") return Invalid();
  if (family == "UNKNOWN") return header;
  words >> source >> destination >> source_port >> destination_port;
  // A sixth word, or two spaces anywhere, breaks the single-space form.
  if (words >> extra || text.substr(0, end).find("  ") != std::string_view::npos) return Invalid();
  const std::optional<std::uint16_t> port = Port(source_port);
  sockaddr_storage peer{};
  bool parsed = false;
  if (family == "TCP4") {
    auto& v4 = reinterpret_cast<sockaddr_in&>(peer);
    v4.sin_family = AF_INET;
    if (port) v4.sin_port = htons(*port);
    parsed = inet_pton(AF_INET, source.c_str(), &v4.sin_addr) == 1;
  } else if (family == "TCP6") {
    auto& v6 = reinterpret_cast<sockaddr_in6&>(peer);
    v6.sin6_family = AF_INET6;
    if (port) v6.sin6_port = htons(*port);
    parsed = inet_pton(AF_INET6, source.c_str(), &v6.sin6_addr) == 1;
  }
  // A family other than TCP4, TCP6 or UNKNOWN leaves parsed false and ends here as Invalid.
  if (!parsed || !port || !Port(destination_port)) return Invalid();
  header.Source = peer;
  return header;
}

// The signature, version and command, family, length, then the addresses (and any
// extensions, passed over).
TProxyHeader ReadV2(std::span<const std::uint8_t> bytes) {
  if (bytes.size() < 16) return {};
  const std::uint8_t command = bytes[12], family = bytes[13];
  // Big-endian length of what follows the 16 fixed bytes: 0x00 0x0C gives 12, a header of 28
  // bytes.
  const std::size_t length = static_cast<std::size_t>(bytes[14]) << 8 | bytes[15];
  // High nibble is the version and must be 2; low nibble 0 is LOCAL, 1 is PROXY. An oversized
  // length is refused before any wait for it.
  if ((command & 0xF0) != 0x20 || (command & 0x0F) > 1 || 16 + length > kMaxProxyHeader)
    return Invalid();
  if (bytes.size() < 16 + length) return {};
  TProxyHeader header{EProxyHeader::Read, 16 + length, std::nullopt};
  // LOCAL: the balancer's own connection, its addresses not a client's.
  if ((command & 0x0F) == 0) return header;
  const std::uint8_t* address = bytes.data() + 16;
  sockaddr_storage peer{};
  if (family == 0x11) {  // TCP over IPv4
    if (length < 12) return Invalid();
    auto& v4 = reinterpret_cast<sockaddr_in&>(peer);
    v4.sin_family = AF_INET;
    std::memcpy(&v4.sin_addr, address, 4);
    // Source address at 0, destination at 4, source port at 8, already in network order and copied
    // as is.
    std::memcpy(&v4.sin_port, address + 8, 2);
  } else if (family == 0x21) {  // TCP over IPv6
    if (length < 36) return Invalid();
    auto& v6 = reinterpret_cast<sockaddr_in6&>(peer);
    v6.sin6_family = AF_INET6;
    std::memcpy(&v6.sin6_addr, address, 16);
    std::memcpy(&v6.sin6_port, address + 32, 2);
  } else {
    return header;  // a family the server has no use for: the balancer's address stands
  }
  header.Source = peer;
  return header;
}

}  // namespace

TProxyHeader ReadProxyHeader(std::span<const std::uint8_t> bytes) {
  const std::size_t known = std::min(bytes.size(), sizeof kV2Signature);
  // Empty input matches trivially, and ReadV2 reports it Incomplete.
  if (std::equal(bytes.begin(), bytes.begin() + static_cast<std::ptrdiff_t>(known), kV2Signature))
    return ReadV2(bytes);
  constexpr std::string_view kV1 = "PROXY ";
  const std::size_t start = std::min(bytes.size(), kV1.size());
  if (std::memcmp(bytes.data(), kV1.data(), start) == 0) return ReadV1(bytes);
  return Invalid();
}
