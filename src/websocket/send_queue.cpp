#include "websocket/send_queue.h"

#include <libwebsockets.h>

#include <cstring>

namespace {

// Each message: its length (in the host's order: it never leaves the process), the room
// lws_write wants before it, then the message.
using TLength = std::uint32_t;
constexpr std::size_t kHeader = sizeof(TLength) + LWS_PRE;

}  // namespace

void TSendQueue::Push(std::span<const std::uint8_t> message) {
  const TLength length = static_cast<TLength>(message.size());
  const std::size_t at = bytes_.size();
  bytes_.resize(at + kHeader + message.size());
  std::memcpy(bytes_.data() + at, &length, sizeof length);
  if (!message.empty()) std::memcpy(bytes_.data() + at + kHeader, message.data(), message.size());
  ++count_;
}

bool TSendQueue::WriteNext(lws* socket) {
  if (Empty()) return true;
  TLength length = 0;
  std::memcpy(&length, bytes_.data() + head_, sizeof length);
  // lws_write frames the message in the room before it, and a client's masks it in place.
  unsigned char* message = bytes_.data() + head_ + kHeader;
  const bool whole =
      lws_write(socket, message, length, LWS_WRITE_BINARY) >= static_cast<int>(length);
  head_ += kHeader + length;
  --count_;
  // The buffer is emptied whole when it drains, as it mostly does; a queue that never
  // drains is moved up once its sent half is the larger.
  if (count_ == 0) {
    Clear();
  } else if (head_ > bytes_.size() / 2) {
    bytes_.erase(bytes_.begin(), bytes_.begin() + static_cast<std::ptrdiff_t>(head_));
    head_ = 0;
  }
  return whole;
}

void TSendQueue::Clear() {
  bytes_.clear();
  head_ = 0;
  count_ = 0;
}
