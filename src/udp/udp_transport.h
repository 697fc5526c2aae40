#pragma once
// Datagrams over UDP (standalone Asio): a non-blocking socket, polled once a frame.
// The host listens on a port of every address, IPv6 and IPv4 alike where the system
// allows it; the joiner sends to the host's address. Addresses are named as text,
// "192.0.2.7:24642" or "[2001:db8::7]:24642", which is what the netplay core compares.
#include <cstdint>
#include <memory>
#include <optional>
#include <string>
#include <string_view>

#include "netplay/transport.h"

constexpr std::uint16_t kDefaultNetplayPort = 24642;

// "HOST", "HOST:PORT", "[IPV6]" or "[IPV6]:PORT" (a bare IPv6 address has no port); none
// for anything else. HOST is a name or an address.
struct THostAndPort {
  std::string Host;
  std::uint16_t Port = kDefaultNetplayPort;
};
std::optional<THostAndPort> ParseHostAndPort(std::string_view text);

class TUdpTransport : public TTransport {
 public:
  // Listens on `port` (0: one the system chooses); throws std::runtime_error when it cannot.
  static std::unique_ptr<TUdpTransport> Listen(std::uint16_t port);
  // A socket toward `host` (resolved here, which may wait for the name service); throws
  // std::runtime_error when it cannot. The host's address as Poll names it is in Peer().
  static std::unique_ptr<TUdpTransport> Toward(const THostAndPort& host);
  ~TUdpTransport() override;

  void Send(const TDatagram& datagram) override;
  std::optional<TDatagram> Poll() override;
  const std::string& Peer() const { return peer_; }
  // The port the socket is bound to (Listen's own, or the one the system chose).
  std::uint16_t LocalPort() const;

 private:
  struct TSocket;
  explicit TUdpTransport(std::unique_ptr<TSocket> socket);

  std::unique_ptr<TSocket> socket_;
  std::string peer_;
};
