// Datagrams over UDP on the loopback, both ways, in IPv4 and IPv6, and the addresses
// a player types.
#include <gtest/gtest.h>

#include <chrono>
#include <thread>

#include "udp/udp_transport.h"

namespace {

// Expected readings: a port follows a colon or defaults to kDefaultNetplayPort, and an IPv6
// address takes a port only when bracketed, so without brackets the whole text is the host.
TEST(HostAndPort, ReadAsTypedOrRefused) {
  const struct {
    const char* text;
    const char* host;
    std::uint16_t port;
  } good[] = {{"example.org", "example.org", kDefaultNetplayPort},
              {"example.org:7000", "example.org", 7000},
              {"192.0.2.7:65535", "192.0.2.7", 65535},
              {"[2001:db8::7]:1", "2001:db8::7", 1},
              {"[::1]", "::1", kDefaultNetplayPort},
              {"2001:db8::7", "2001:db8::7", kDefaultNetplayPort}};
  for (const auto& c : good) {
    const auto parsed = ParseHostAndPort(c.text);
    // ASSERT ends the test here, so an empty result is never dereferenced on the next lines.
    ASSERT_TRUE(parsed.has_value()) << c.text;
    EXPECT_EQ(parsed->Host, c.host) << c.text;
    EXPECT_EQ(parsed->Port, c.port) << c.text;
  }
  // Refused: no host, a port that is empty, zero, out of range, signed or followed by other
  // characters, and brackets left open, not followed by a colon, or empty.
  for (const char* bad : {"", ":7000", "host:", "host:0", "host:65536", "host:+7", "host:7x",
                          "[::1", "[::1]7000", "[::1]:", "[]:7000"})
    EXPECT_FALSE(ParseHostAndPort(bad).has_value()) << bad;
}

// The next datagram within a second; none when none came.
std::optional<TDatagram> Await(TUdpTransport& transport) {
  // At most 1000 polls with 1 ms sleeps between them, so it gives up after at least a second; the
  // first datagram returned ends the wait.
  for (int i = 0; i < 1000; ++i) {
    if (auto datagram = transport.Poll()) return datagram;
    std::this_thread::sleep_for(std::chrono::milliseconds(1));
  }
  return std::nullopt;
}

TEST(UdpTransport, ThereAndBackOnTheLoopback) {
  // Port 0 leaves the choice to the system; LocalPort then gives the joiners the port actually
  // bound.
  const auto host = TUdpTransport::Listen(0);
  // Nothing has been sent yet, so Poll must come back empty at once rather than block.
  EXPECT_FALSE(host->Poll().has_value()) << "a poll waits for nothing";
  for (const char* loopback : {"127.0.0.1", "::1"}) {
    std::unique_ptr<TUdpTransport> joiner;
    try {
      // Toward throws when the address cannot be used; that family is then logged and skipped, so
      // the test still passes where one family is missing.
      joiner = TUdpTransport::Toward({loopback, host->LocalPort()});
    } catch (const std::runtime_error& error) {
      GTEST_LOG_(INFO) << loopback << ": " << error.what();  // a machine without IPv6
      continue;
    }
    joiner->Send({joiner->Peer(), {1, 2, 3}});
    const auto there = Await(*host);
    ASSERT_TRUE(there.has_value()) << loopback;
    EXPECT_EQ(there->Bytes, (std::vector<std::uint8_t>{1, 2, 3}));
    // The host answers to the sender address it received, so the reply also checks that this
    // address reaches the joiner.
    host->Send({there->Peer, {4, 5}});
    const auto back = Await(*joiner);
    ASSERT_TRUE(back.has_value()) << loopback;
    EXPECT_EQ(back->Peer, joiner->Peer()) << "the host is named as the joiner was told it";
    EXPECT_EQ(back->Bytes, (std::vector<std::uint8_t>{4, 5}));
  }
}

}  // namespace
