#pragma once
// A binary WebSocket message gathered from the fragments lws hands over, up to a size:
// both ends of the meeting server's connections read theirs so, and each decides
// what a message of the wrong sort or size costs its sender.
#include <cstddef>
#include <cstdint>
#include <vector>

struct lws;

enum class EIncoming {
  Partial,    // more of the message is to come
  Whole,      // Take() has it
  NotBinary,  // a text message: none of ours
  TooLong,    // past the size already; Take() has its start, one byte past the size
};

class TIncomingMessage {
 public:
  explicit TIncomingMessage(std::size_t largest) : largest_(largest) {}

  // The fragment of `size` bytes that lws received on `socket` just now.
  EIncoming Add(lws* socket, const void* bytes, std::size_t size);
  // The message gathered; the next one starts empty.
  std::vector<std::uint8_t> Take();

 private:
  std::size_t largest_;
  std::vector<std::uint8_t> message_;
};
