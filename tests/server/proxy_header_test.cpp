// The PROXY header a balancer sends first: versions 1 and 2, each cut anywhere, and the
// forms a hostile or broken sender could write instead.
#include "meeting_server/proxy_header.h"

#include <arpa/inet.h>
#include <gtest/gtest.h>
#include <netinet/in.h>

#include <cstdint>
#include <string>
#include <vector>

namespace {

// Each char of the text becomes a byte, with no terminator, so a v1 header's Size counts exactly
// its characters.
std::vector<std::uint8_t> Bytes(const std::string& text) { return {text.begin(), text.end()}; }

// The version 2 signature, twelve bytes that every header built by V2 begins with.
const std::vector<std::uint8_t> kV2Start = {0x0D, 0x0A, 0x0D, 0x0A, 0x00, 0x0D,
                                            0x0A, 0x51, 0x55, 0x49, 0x54, 0x0A};

// Version 2: the signature, command, family, then `body` with its length.
std::vector<std::uint8_t> V2(std::uint8_t command, std::uint8_t family,
                             const std::vector<std::uint8_t>& body) {
  // After the signature come command, family and the body length as two bytes, high first: a
  // 12-byte body gives 0x00, 0x0C, so the header before the body is 16 bytes.
  std::vector<std::uint8_t> bytes = kV2Start;
  bytes.insert(bytes.end(), {command, family, static_cast<std::uint8_t>(body.size() >> 8),
                             static_cast<std::uint8_t>(body.size() & 0xFF)});
  bytes.insert(bytes.end(), body.begin(), body.end());
  return bytes;
}

const std::vector<std::uint8_t> kV2Tcp4Body = {198, 51, 100, 7, 10, 0, 0, 2, 0x30, 0x39, 0, 80};

// 36 bytes: 16 for the source 2001:db8::9, 16 for a zero destination, then source port 0x01BB =
// 443 and a zero destination port.
std::vector<std::uint8_t> V2Tcp6Body() {
  std::vector<std::uint8_t> body(36, 0);
  body[0] = 0x20, body[1] = 0x01, body[2] = 0x0d, body[3] = 0xb8, body[15] = 9;
  body[32] = 0x01, body[33] = 0xBB;
  return body;
}

struct TCase {
  const char* Name;
  std::vector<std::uint8_t> Bytes;
  EProxyHeader Status;
  std::size_t Size;    // when read
  std::string Source;  // "" for none
  int Port;
};

// The address and port of a source, as text.
std::string Text(const sockaddr_storage& peer, int& port) {
  // Any family other than AF_INET is read as IPv6; the port comes back through `port`, turned from
  // network order.
  char text[INET6_ADDRSTRLEN] = {};
  if (peer.ss_family == AF_INET) {
    const auto& v4 = reinterpret_cast<const sockaddr_in&>(peer);
    inet_ntop(AF_INET, &v4.sin_addr, text, sizeof text);
    port = ntohs(v4.sin_port);
  } else {
    const auto& v6 = reinterpret_cast<const sockaddr_in6&>(peer);
    inet_ntop(AF_INET6, &v6.sin6_addr, text, sizeof text);
    port = ntohs(v6.sin6_port);
  }
  return text;
}

std::vector<TCase> Cases() {
  // The 39-byte header is followed by a request, and Size must still be 39, leaving the request
  // for whoever reads next.
  std::vector<std::uint8_t> with_request = Bytes("PROXY TCP4 192.0.2.1 10.0.0.2 5000 80\r\nGET /");
  std::vector<std::uint8_t> v2_extensions = kV2Tcp4Body;
  // Four more bytes inside the body, so the declared length grows to 16 and Size to 32, while the
  // addresses are read as before.
  v2_extensions.insert(v2_extensions.end(), {0x04, 0x00, 0x01, 0x00});  // one extension
  // Dropping the last byte leaves a header whose length says 12 but whose body has 11, so the
  // reader must wait rather than refuse.
  std::vector<std::uint8_t> v2_cut = V2(0x21, 0x11, kV2Tcp4Body);
  v2_cut.pop_back();
  // Sizes are 16 plus the body for v2: 28 for IPv4, 52 for IPv6, 16 for local with no body, and
  // 232 for the 216-byte UNIX body.
  return {
      {"v1 IPv4", Bytes("PROXY TCP4 192.0.2.1 10.0.0.2 5000 80\r\n"), EProxyHeader::Read, 39,
       "192.0.2.1", 5000},
      {"v1 followed by the request", with_request, EProxyHeader::Read, 39, "192.0.2.1", 5000},
      {"v1 IPv6", Bytes("PROXY TCP6 2001:db8::1 2001:db8::2 65535 443\r\n"), EProxyHeader::Read, 46,
       "2001:db8::1", 65535},
      {"v1 unknown", Bytes("PROXY UNKNOWN whatever\r\n"), EProxyHeader::Read, 24, "", 0},
      {"v1 cut short", Bytes("PROXY TCP4 192.0.2.1 10.0"), EProxyHeader::Incomplete, 0, "", 0},
      {"v1 first bytes", Bytes("PRO"), EProxyHeader::Incomplete, 0, "", 0},
      {"nothing yet", {}, EProxyHeader::Incomplete, 0, "", 0},
      {"v1 bad address", Bytes("PROXY TCP4 192.0.2.300 10.0.0.2 5000 80\r\n"),
       EProxyHeader::Invalid, 0, "", 0},
      {"v1 IPv6 as IPv4", Bytes("PROXY TCP4 2001:db8::1 10.0.0.2 5000 80\r\n"),
       EProxyHeader::Invalid, 0, "", 0},
      {"v1 port too big", Bytes("PROXY TCP4 192.0.2.1 10.0.0.2 65536 80\r\n"),
       EProxyHeader::Invalid, 0, "", 0},
      {"v1 signed port", Bytes("PROXY TCP4 192.0.2.1 10.0.0.2 -1 80\r\n"), EProxyHeader::Invalid, 0,
       "", 0},
      {"v1 a word too many", Bytes("PROXY TCP4 192.0.2.1 10.0.0.2 5000 80 9\r\n"),
       EProxyHeader::Invalid, 0, "", 0},
      {"v1 unknown family", Bytes("PROXY UDP4 192.0.2.1 10.0.0.2 5000 80\r\n"),
       EProxyHeader::Invalid, 0, "", 0},
      {"v1 never ending", Bytes("PROXY TCP4 " + std::string(200, '1')), EProxyHeader::Invalid, 0,
       "", 0},
      {"a plain request", Bytes("GET / HTTP/1.1\r\n"), EProxyHeader::Invalid, 0, "", 0},
      {"v2 IPv4", V2(0x21, 0x11, kV2Tcp4Body), EProxyHeader::Read, 28, "198.51.100.7", 12345},
      {"v2 with an extension", V2(0x21, 0x11, v2_extensions), EProxyHeader::Read, 32,
       "198.51.100.7", 12345},
      {"v2 IPv6", V2(0x21, 0x21, V2Tcp6Body()), EProxyHeader::Read, 52, "2001:db8::9", 443},
      {"v2 local (a health check)", V2(0x20, 0x00, {}), EProxyHeader::Read, 16, "", 0},
      {"v2 a UNIX socket", V2(0x21, 0x31, std::vector<std::uint8_t>(216, 0)), EProxyHeader::Read,
       232, "", 0},
      {"v2 cut in the addresses", v2_cut, EProxyHeader::Incomplete, 0, "", 0},
      {"v2 cut in the signature", {0x0D, 0x0A, 0x0D}, EProxyHeader::Incomplete, 0, "", 0},
      {"v2 IPv4 too short", V2(0x21, 0x11, {1, 2, 3, 4}), EProxyHeader::Invalid, 0, "", 0},
      {"v2 IPv6 too short", V2(0x21, 0x21, kV2Tcp4Body), EProxyHeader::Invalid, 0, "", 0},
      {"v2 version 3", V2(0x31, 0x11, kV2Tcp4Body), EProxyHeader::Invalid, 0, "", 0},
      {"v2 unknown command", V2(0x22, 0x11, kV2Tcp4Body), EProxyHeader::Invalid, 0, "", 0},
      {"v2 too long", V2(0x21, 0x11, std::vector<std::uint8_t>(kMaxProxyHeader, 0)),
       EProxyHeader::Invalid, 0, "", 0},
  };
}

TEST(ProxyHeader, ReadsEachFormAndRefusesTheRest) {
  for (const TCase& c : Cases()) {
    SCOPED_TRACE(c.Name);
    // Size and Source are checked only for a header that was read; a read header with no source,
    // as for UNKNOWN, local or a UNIX socket, must have none.
    const TProxyHeader header = ReadProxyHeader(c.Bytes);
    EXPECT_EQ(header.Status, c.Status);
    if (c.Status != EProxyHeader::Read) continue;
    EXPECT_EQ(header.Size, c.Size);
    ASSERT_EQ(header.Source.has_value(), !c.Source.empty());
    if (!header.Source) continue;
    int port = 0;
    EXPECT_EQ(Text(*header.Source, port), c.Source);
    EXPECT_EQ(port, c.Port);
  }
}

// Every cut of a whole header waits for more; no cut is taken for a header.
TEST(ProxyHeader, EveryCutWaitsForTheRest) {
  // One header of each version, both read whole above; every prefix from length 0 up to one byte
  // short of whole must be Incomplete, never Read or Invalid.
  for (const std::vector<std::uint8_t>& whole :
       {Bytes("PROXY TCP6 2001:db8::1 2001:db8::2 65535 443\r\n"), V2(0x21, 0x21, V2Tcp6Body())})
    for (std::size_t cut = 0; cut < whole.size(); ++cut)
      EXPECT_EQ(ReadProxyHeader(std::span(whole.data(), cut)).Status, EProxyHeader::Incomplete)
          << cut;
}

}  // namespace
