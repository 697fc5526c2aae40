#pragma once
// The clients' side of the meeting server: the room two peers meet in, named by a hash
// of their session code, so that the server compares rooms without learning the code.
#include <string_view>

#include "server/wire.h"

// BLAKE2b-256 (crypto_generichash) of "TwinFire room v1" followed by the code as the
// game normalises it (NormalSessionCode): its eight characters in upper case, no dash.
TRoomId RoomId(std::string_view normal_code);
