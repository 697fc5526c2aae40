#pragma once
// Where a listening socket of the server's own goes, as an operator writes it:
// "PORT", "ADDRESS:PORT" or "[IPV6]:PORT".
#include <optional>
#include <string>
#include <string_view>

struct TListenAddress {
  std::optional<std::string> Host;  // none: the caller's choice
  int Port = 0;                     // 0: one the system picks
};

// None for anything else, or a port past 65535.
std::optional<TListenAddress> ParseListenAddress(std::string_view text);
