/*
 * Gathers a binary WebSocket message fragment by fragment, up to one byte past largest_. Take
 * hands the bytes over and empties the buffer.
 */
#include "websocket/incoming_message.h"

#include <libwebsockets.h>

#include <algorithm>
#include <utility>

EIncoming TIncomingMessage::Add(lws* socket, const void* bytes, std::size_t size) {
  if (!lws_frame_is_binary(socket)) {
    message_.clear();
    return EIncoming::NotBinary;
  }
  // Never more than one byte past the largest, whatever a sender claims is coming.
  const auto* start = static_cast<const std::uint8_t*>(bytes);
  // With largest_ 100, 90 bytes held and a 30-byte fragment, only 11 bytes are taken. That makes
  // 101, so the call reports TooLong.
  message_.insert(message_.end(), start, start + std::min(size, largest_ + 1 - message_.size()));
  if (message_.size() > largest_) return EIncoming::TooLong;
  const bool whole = lws_is_final_fragment(socket) && lws_remaining_packet_payload(socket) == 0;
  return whole ? EIncoming::Whole : EIncoming::Partial;
}

std::vector<std::uint8_t> TIncomingMessage::Take() { return std::exchange(message_, {}); }
