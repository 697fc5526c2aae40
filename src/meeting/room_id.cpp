/*
 * Derives the room id from the normalised session code with libsodium's Argon2id at a fixed cost
 * and salt, so equal codes always give equal ids.
 */
#include "meeting/room_id.h"

#include <sodium.h>

#include <stdexcept>

TRoomId RoomId(std::string_view normal_code) {
  // sodium_init may run on every call: once the library is ready it returns 1, not an error.
  if (sodium_init() < 0) throw std::runtime_error("libsodium cannot start");
  // Argon2id's salt is 16 bytes: the context string is exactly that.
  constexpr std::string_view kSalt = "TwinFire room v2";
  static_assert(kSalt.size() == crypto_pwhash_SALTBYTES);
  TRoomId room;
  // A nonzero result is taken as the 32 MiB of working memory being unavailable.
  if (crypto_pwhash(room.data(), room.size(), normal_code.data(), normal_code.size(),
                    reinterpret_cast<const unsigned char*>(kSalt.data()), kRoomOps, kRoomMemory,
                    crypto_pwhash_ALG_ARGON2ID13) != 0)
    throw std::runtime_error("out of memory for the room id");
  return room;
}
