#pragma once
// The group of addresses that the server's per-address limits count together. One
// machine has one IPv4 address but a whole IPv6 /64 to choose from, and one network
// may hold a whole IPv4 /24: counting exact addresses would let either take any share.
#include <cstdint>
#include <span>
#include <string>

// `address` is 4 bytes (IPv4) or 16 (IPv6, where an IPv4-mapped address is read as the
// IPv4 one it maps). IPv4 keeps its first `ipv4_bits` bits (24 or 32), IPv6 its first 64.
// The result names the group, as "192.0.2.0/24" or "2001:db8:0:7::/64"; an address of
// any other size is "unknown", one group for all of them.
std::string AddressPrefix(std::span<const std::uint8_t> address, int ipv4_bits);
