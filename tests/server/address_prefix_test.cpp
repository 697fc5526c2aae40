// The groups of addresses the server's limits count together, and its room events as
// lines and as JSON.
#include "server/address_prefix.h"

#include <gtest/gtest.h>

#include <cstdint>
#include <string>
#include <vector>

#include "server/room_event.h"

namespace {

struct TPrefixCase {
  std::vector<std::uint8_t> Address;
  int Ipv4Bits;
  std::string Prefix;
};

std::vector<std::uint8_t> Ipv6(std::vector<std::uint8_t> start, std::uint8_t last) {
  start.resize(15);
  start.push_back(last);
  return start;
}

const std::vector<TPrefixCase> kPrefixes = {
    {{192, 0, 2, 77}, 32, "192.0.2.77/32"},
    {{192, 0, 2, 77}, 24, "192.0.2.0/24"},
    {{127, 0, 1, 255}, 24, "127.0.1.0/24"},
    // An IPv4 client of a socket that listens on IPv6 too.
    {Ipv6({0, 0, 0, 0, 0, 0, 0, 0, 0, 0, 0xff, 0xff, 198, 51, 100}, 9), 24, "198.51.100.0/24"},
    {Ipv6({0, 0, 0, 0, 0, 0, 0, 0, 0, 0, 0xff, 0xff, 198, 51, 100}, 9), 32, "198.51.100.9/32"},
    // Any host of a /64 is the same client, whatever the IPv4 setting.
    {Ipv6({0x20, 0x01, 0x0d, 0xb8, 0x00, 0x07, 0xab, 0xcd, 0x12, 0x34}, 1), 32,
     "2001:db8:7:abcd::/64"},
    {Ipv6({0x20, 0x01, 0x0d, 0xb8, 0x00, 0x07, 0xab, 0xcd, 0xff, 0xff}, 0xfe), 24,
     "2001:db8:7:abcd::/64"},
    {Ipv6({}, 1), 32, "0:0:0:0::/64"},  // ::1
    {{1, 2, 3}, 32, "unknown"},
};

TEST(ServerAddressPrefix, GroupsEachCaseOfTheTable) {
  for (const TPrefixCase& test : kPrefixes) {
    EXPECT_EQ(AddressPrefix(test.Address, test.Ipv4Bits), test.Prefix) << test.Prefix;
  }
}

TEST(ServerRoomEvent, IsALineOrAJsonObject) {
  TRoomEvent event{{0x20, 0x89, 0x52, 0x4f, 0xff}, "closed", "quiet for 60 s"};
  EXPECT_EQ(EventLine(event), "room 2089524f: closed, quiet for 60 s");
  EXPECT_EQ(
      EventJson(event, "2026-01-02T03:04:05Z"),
      R"({"time":"2026-01-02T03:04:05Z","room":"2089524f","event":"closed","why":"quiet for 60 s"})");
  event.What = "paired";
  event.Why.clear();
  EXPECT_EQ(EventLine(event), "room 2089524f: paired");
  EXPECT_EQ(EventJson(event, "t"), R"({"time":"t","room":"2089524f","event":"paired"})");
}

}  // namespace
