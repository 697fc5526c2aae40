#include "meeting/room_id.h"

#include <sodium.h>

#include <stdexcept>

TRoomId RoomId(std::string_view normal_code) {
  if (sodium_init() < 0) throw std::runtime_error("libsodium cannot start");
  constexpr std::string_view kContext = "TwinFire room v1";
  crypto_generichash_state state;
  crypto_generichash_init(&state, nullptr, 0, std::tuple_size_v<TRoomId>);
  crypto_generichash_update(&state, reinterpret_cast<const unsigned char*>(kContext.data()),
                            kContext.size());
  crypto_generichash_update(&state, reinterpret_cast<const unsigned char*>(normal_code.data()),
                            normal_code.size());
  TRoomId room;
  crypto_generichash_final(&state, room.data(), room.size());
  return room;
}
