/*
 * Carries datagrams over a non-blocking UDP socket that its owner polls. Listen binds a port,
 * trying IPv6 and IPv4 together before IPv4 alone. Toward resolves one host and records its
 * address as Peer(). Addresses travel as text: Text writes an endpoint, Endpoint reads it back,
 * and ParseHostAndPort splits the user's host and port. Send drops any datagram whose peer text
 * does not parse, and Poll returns at most one datagram per call.
 */
#include "udp/udp_transport.h"

#include <array>
#include <asio.hpp>
#include <charconv>
#include <stdexcept>

namespace {

using asio::ip::udp;

// Larger than any datagram of the game, so that a larger one is seen whole and refused.
constexpr std::size_t kReceiveBuffer = 2048;

std::string Text(const udp::endpoint& endpoint) {
  const asio::ip::address address = endpoint.address();
  const std::string port = std::to_string(endpoint.port());
  return address.is_v6() ? "[" + address.to_string() + "]:" + port
                         : address.to_string() + ":" + port;
}

// The endpoint that Text named; none for any other text.
std::optional<udp::endpoint> Endpoint(const std::string& text) {
  // make_address accepts only numeric addresses and looks up no names, so a host name here gives
  // none.
  const auto parsed = ParseHostAndPort(text);
  if (!parsed) return std::nullopt;
  asio::error_code error;
  const asio::ip::address address = asio::ip::make_address(parsed->Host, error);
  if (error) return std::nullopt;
  return udp::endpoint(address, parsed->Port);
}

// The whole text must be decimal digits worth 1 to 65535: "80x" stops early and is refused, and so
// are "0" and "70000". The empty test comes before text[0] is read.
std::optional<std::uint16_t> Port(std::string_view text) {
  unsigned value = 0;
  const auto [end, error] = std::from_chars(text.data(), text.data() + text.size(), value);
  if (text.empty() || text[0] == '+' || error != std::errc{} || end != text.data() + text.size() ||
      value == 0 || value > 65535)
    return std::nullopt;
  return static_cast<std::uint16_t>(value);
}

}  // namespace

std::optional<THostAndPort> ParseHostAndPort(std::string_view text) {
  THostAndPort parsed;
  std::string_view port;
  // "[::1]:80" gives the host "::1" and port 80. "[::1]" keeps the default port. "[::1]x" and
  // "[::1]:" are refused.
  if (text.starts_with('[')) {
    const std::size_t close = text.find(']');
    if (close == std::string_view::npos) return std::nullopt;
    parsed.Host = text.substr(1, close - 1);
    const std::string_view rest = text.substr(close + 1);
    if (!rest.empty()) {
      if (!rest.starts_with(':')) return std::nullopt;
      port = rest.substr(1);
      if (port.empty()) return std::nullopt;
    }
  } else if (const std::size_t colon = text.find(':');
             colon != std::string_view::npos &&
             text.find(':', colon + 1) == std::string_view::npos) {
    parsed.Host = text.substr(0, colon);
    port = text.substr(colon + 1);
    if (port.empty()) return std::nullopt;
  } else {
    parsed.Host = text;
  }
  // Refuses ":80" and "[]".
  if (parsed.Host.empty()) return std::nullopt;
  if (!port.empty()) {
    const auto number = Port(port);
    if (!number) return std::nullopt;
    parsed.Port = *number;
  }
  return parsed;
}

// The context, the socket and the receive buffer live together behind a pointer, so the header
// needs no Asio include.
struct TUdpTransport::TSocket {
  asio::io_context context;
  udp::socket socket{context};
  std::array<std::uint8_t, kReceiveBuffer> buffer{};
};

TUdpTransport::TUdpTransport(std::unique_ptr<TSocket> socket) : socket_(std::move(socket)) {}

TUdpTransport::~TUdpTransport() = default;

std::unique_ptr<TUdpTransport> TUdpTransport::Listen(std::uint16_t port) {
  auto socket = std::make_unique<TSocket>();
  asio::error_code error;
  // Both families on one socket where the system has IPv6; IPv4 alone where it has not.
  socket->socket.open(udp::v6(), error);
  if (!error) socket->socket.set_option(asio::ip::v6_only(false), error);
  if (!error) socket->socket.bind(udp::endpoint(udp::v6(), port), error);
  // Any failure in the IPv6 steps closes the socket and starts over with IPv4, so only the IPv4
  // attempt's error decides whether Listen throws.
  if (error) {
    socket->socket.close();
    error.clear();
    socket->socket.open(udp::v4(), error);
    if (!error) socket->socket.bind(udp::endpoint(udp::v4(), port), error);
  }
  // Without non-blocking mode, Poll would wait for a datagram.
  if (!error) socket->socket.non_blocking(true, error);
  if (error)
    throw std::runtime_error("cannot listen on UDP port " + std::to_string(port) + ": " +
                             error.message());
  return std::unique_ptr<TUdpTransport>(new TUdpTransport(std::move(socket)));
}

std::unique_ptr<TUdpTransport> TUdpTransport::Toward(const THostAndPort& host) {
  auto socket = std::make_unique<TSocket>();
  asio::error_code error;
  udp::resolver resolver(socket->context);
  const auto found = resolver.resolve(host.Host, std::to_string(host.Port), error);
  if (error || found.empty())
    throw std::runtime_error("cannot find " + host.Host + ": " +
                             (error ? error.message() : "no address"));
  // Only the first resolved address is used.
  const udp::endpoint peer = found.begin()->endpoint();
  socket->socket.open(peer.protocol(), error);
  if (!error) socket->socket.non_blocking(true, error);
  if (error) throw std::runtime_error("cannot open a UDP socket: " + error.message());
  auto transport = std::unique_ptr<TUdpTransport>(new TUdpTransport(std::move(socket)));
  // Stored in Text's form, so it equals the Peer that Poll gives to datagrams from this host.
  transport->peer_ = Text(peer);
  return transport;
}

std::uint16_t TUdpTransport::LocalPort() const {
  asio::error_code error;
  return socket_->socket.local_endpoint(error).port();
}

void TUdpTransport::Send(const TDatagram& datagram) {
  // A peer text that is not a numeric address makes the datagram go nowhere, silently.
  const auto to = Endpoint(datagram.Peer);
  if (!to) return;
  asio::error_code error;
  // A datagram that cannot go now is lost, as on the way: the protocol sends again.
  socket_->socket.send_to(asio::buffer(datagram.Bytes), *to, 0, error);
}

std::optional<TDatagram> TUdpTransport::Poll() {
  // Errors of other sockets' datagrams (a port that refused an earlier one) come here
  // too; a few are passed over, never the frame.
  for (int tries = 0; tries < 16; ++tries) {
    udp::endpoint from;
    asio::error_code error;
    const std::size_t size =
        socket_->socket.receive_from(asio::buffer(socket_->buffer), from, 0, error);
    // Nothing is waiting, which is the normal end of a poll.
    if (error == asio::error::would_block || error == asio::error::try_again) return std::nullopt;
    // Any other error skips to the next datagram; after 16 of them, Poll gives up for this call.
    if (error) continue;
    // Copies exactly the bytes received, so the shared buffer can be reused on the next call.
    return TDatagram{Text(from), {socket_->buffer.begin(), socket_->buffer.begin() + size}};
  }
  return std::nullopt;
}
