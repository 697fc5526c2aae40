// The WebSocket send queue counts what its messages cost as they are held: a small
// message's framing room and length, not only its bytes.
#include "websocket/send_queue.h"

#include <gtest/gtest.h>
#include <libwebsockets.h>

#include <cstdint>
#include <vector>

namespace {

TEST(WebSocketSendQueue, CostsWhatItHolds) {
  TSendQueue queue;
  EXPECT_TRUE(queue.Empty());
  EXPECT_EQ(queue.Cost(), 0u);
  const std::vector<std::uint8_t> relay = {6, 0x42};
  for (int i = 0; i < 1000; ++i) queue.Push(relay);
  EXPECT_EQ(queue.Count(), 1000u);
  // Each 2-byte relay costs its framing room and its length too, and nothing more.
  const std::size_t each = queue.Cost() / 1000;
  EXPECT_EQ(queue.Cost(), 1000 * each);
  EXPECT_GE(each, relay.size() + LWS_PRE);
  EXPECT_LE(each, relay.size() + LWS_PRE + 8);
  queue.Push(std::vector<std::uint8_t>(4097, 5));
  EXPECT_EQ(queue.Cost(), 1000 * each + 4097 + each - relay.size());
  queue.Clear();
  EXPECT_TRUE(queue.Empty());
  EXPECT_EQ(queue.Cost(), 0u);
}

}  // namespace
