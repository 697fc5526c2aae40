// The room id is BLAKE2b-256 of the context and the code: the value here is Python's
// hashlib.blake2b(b"TwinFire room v1K7QM3XPH", digest_size=32), as the tests' web clients
// compute it.
#include "meeting/room_id.h"

#include <gtest/gtest.h>

#include <string>

namespace {

std::string Hex(const TRoomId& id) {
  constexpr char kHex[] = "0123456789abcdef";
  std::string text;
  for (const std::uint8_t b : id) {
    text += kHex[b >> 4];
    text += kHex[b & 15];
  }
  return text;
}

TEST(MeetingRoomId, IsTheHashOfTheContextAndTheCode) {
  EXPECT_EQ(Hex(RoomId("K7QM3XPH")),
            "2089524fba7b6dc72c3fe970097349ad0bc75dbdf5631a2756e2f14f02fb7c29");
  EXPECT_NE(RoomId("K7QM3XPH"), RoomId("K7QM3XPJ"));
}

}  // namespace
