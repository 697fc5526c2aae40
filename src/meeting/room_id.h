#pragma once
// The clients' side of the meeting server: the room two peers meet in, named by a slow
// hash of their session code, so that the server compares rooms without learning the
// code, and guessing the code back from a room id costs an Argon2id derivation a guess.
#include <cstddef>
#include <string_view>

#include "server/wire.h"

// Argon2id's cost: the same as the session's code key (netplay/keys.h), about 0.1 s.
constexpr unsigned long long kRoomOps = 2;
constexpr std::size_t kRoomMemory = std::size_t{32} << 20;

// Argon2id (crypto_pwhash, version 1.3, one lane) of the code as the game normalises it
// (NormalSessionCode: its eight characters in upper case, no dash), salted by the 16
// bytes "TwinFire room v2", 32 bytes long.
TRoomId RoomId(std::string_view normal_code);
