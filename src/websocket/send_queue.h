#pragma once
// Binary messages waiting for a WebSocket to take them, in the order given, for both
// ends of the meeting server's connections. They wait in one buffer, each with the room
// before it that lws_write frames it in, so that what a queue holds is what it costs:
// a client that leaves a thousand 2-byte messages unread holds a few tens of KiB, not a
// thousand allocations.
#include <cstddef>
#include <cstdint>
#include <span>
#include <vector>

struct lws;

class TSendQueue {
 public:
  void Push(std::span<const std::uint8_t> message);
  // Writes the oldest message to `socket`, which lws has said is writable, and drops it
  // from the queue; false when the socket did not take it whole, and lws is to close it.
  bool WriteNext(lws* socket);
  void Clear();

  bool Empty() const { return count_ == 0; }
  std::size_t Count() const { return count_; }
  // The bytes the waiting messages take here, their framing room and lengths counted.
  std::size_t Cost() const { return bytes_.size() - head_; }

 private:
  std::vector<std::uint8_t> bytes_;
  std::size_t head_ = 0;  // where the oldest message's length is
  std::size_t count_ = 0;
};
