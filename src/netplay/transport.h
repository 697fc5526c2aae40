#pragma once
// What carries datagrams between the two games: UDP, or in the tests a simulated
// link. The netplay core never sees a socket; it names the other end by the text of
// its address, only ever compared.
#include <cstdint>
#include <optional>
#include <string>
#include <vector>

struct TDatagram {
  std::string Peer;  // where it came from, or goes to
  std::vector<std::uint8_t> Bytes;
};

class TTransport {
 public:
  virtual ~TTransport() = default;
  virtual void Send(const TDatagram& datagram) = 0;
  // The next datagram that has arrived, without waiting; none when there is none.
  virtual std::optional<TDatagram> Poll() = 0;
};
