// The room id is Argon2id of the code: the value here is the reference implementation's
// (Debian's argon2: `echo -n K7QM3XPH | argon2 "TwinFire room v2" -id -t 2 -k 32768 -p 1
// -l 32 -r`), not a fast hash that a guess at the code costs nothing against.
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

TEST(MeetingRoomId, IsArgon2idOfTheCode) {
  EXPECT_EQ(Hex(RoomId("K7QM3XPH")),
            "49c91e2e054bf00f6f692c61fed8ab6cb147ec2719d4d0a3e13824a1af13cbcb");
  EXPECT_EQ(Hex(RoomId("K7QM3XPJ")),
            "3f9f44227b74b472ba80f13400ebf3ba20bb3f81f0c0dd4589cf746d2a2b2fed");
  // What a guess costs: at least two passes over 32 MiB.
  EXPECT_GE(kRoomOps, 2u);
  EXPECT_GE(kRoomMemory, std::size_t{32} << 20);
}

}  // namespace
