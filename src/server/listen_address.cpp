/*
 * Splits an operator's listen text into an optional host and a port, and rejects anything that is
 * not one of the three forms.
 */
#include "server/listen_address.h"

namespace {

std::optional<int> Port(std::string_view text) {
  // Allowing at most five digits keeps stoi within int and leaves only the 65535 check. An empty
  // text, as after "host:", is not a port.
  if (text.empty() || text.size() > 5 ||
      text.find_first_not_of("0123456789") != std::string_view::npos)
    return std::nullopt;
  const int port = std::stoi(std::string(text));
  if (port > 65535) return std::nullopt;
  return port;
}

}  // namespace

std::optional<TListenAddress> ParseListenAddress(std::string_view text) {
  TListenAddress address;
  std::string_view port = text;
  if (text.starts_with('[')) {
    const std::size_t close = text.find("]:");
    // A close at 1 is "[]:", a bracketed empty host.
    if (close == std::string_view::npos || close == 1) return std::nullopt;
    address.Host = std::string(text.substr(1, close - 1));
    port = text.substr(close + 2);
  } else if (const std::size_t colon = text.rfind(':'); colon != std::string_view::npos) {
    const std::string_view host = text.substr(0, colon);
    // Bare IPv6 is ambiguous: "::1:9100" could be either.
    if (host.empty() || host.find(':') != std::string_view::npos) return std::nullopt;
    address.Host = std::string(host);
    port = text.substr(colon + 1);
  }
  // A bare "PORT" leaves Host empty, so only a given host is checked for these characters.
  if (address.Host && address.Host->find_first_of(" /[]") != std::string::npos) return std::nullopt;
  const std::optional<int> number = Port(port);
  if (!number) return std::nullopt;
  address.Port = *number;
  return address;
}
