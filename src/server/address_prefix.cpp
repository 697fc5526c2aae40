/*
 * Reduces an address to the text of the group it is counted in. IPv4 addresses, and IPv6 addresses
 * that map one, keep their first bits and zero the rest. Other IPv6 addresses keep their first
 * four 16-bit groups.
 */
#include "server/address_prefix.h"

#include <algorithm>
#include <array>

namespace {

constexpr std::array<std::uint8_t, 12> kMappedIpv4 = {0, 0, 0, 0, 0, 0, 0, 0, 0, 0, 0xff, 0xff};

std::string Ipv4Prefix(std::span<const std::uint8_t> address, int bits) {
  std::string text;
  for (int i = 0; i < 4; ++i) {
    const int kept = std::clamp(bits - 8 * i, 0, 8);
    const int octet = address[i] & (0xff00 >> kept);
    text += (i ? "." : "") + std::to_string(octet);
  }
  return text + "/" + std::to_string(bits);
}

std::string Ipv6Prefix(std::span<const std::uint8_t> address) {
  constexpr char kHex[] = "0123456789abcdef";
  std::string text;
  for (std::size_t at = 0; at < 8; at += 2) {
    const unsigned value = address[at] << 8 | address[at + 1];
    std::string digits;
    for (unsigned rest = value; rest || digits.empty(); rest >>= 4)
      digits.insert(0, 1, kHex[rest & 15]);
    text += digits + ":";
  }
  return text + ":/64";
}

}  // namespace

std::string AddressPrefix(std::span<const std::uint8_t> address, int ipv4_bits) {
  if (address.size() == 4) return Ipv4Prefix(address, ipv4_bits);
  if (address.size() != 16) return "unknown";
  if (std::equal(kMappedIpv4.begin(), kMappedIpv4.end(), address.begin()))
    return Ipv4Prefix(address.subspan(12), ipv4_bits);
  return Ipv6Prefix(address);
}
