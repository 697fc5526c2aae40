#pragma once
// Hashes of a game's state, the same on every build that plays the same game: what
// the two games compare of their confirmed frames, and the fingerprint of a build
// that the handshake compares before they play at all.
#include <cstdint>

#include "game/game_state.h"
#include "netplay/messages.h"

// Every field of the state, doubles by their bits, classes by the game's names for them.
std::uint64_t StateHash(const TGameState& state);

// The hash of a fresh game's state after a short run of both planes flying and firing
// in a fixed pattern, played without drawing: two builds that differ in how they play
// (a compiler's floating point, a changed rule) differ here.
TDigest DeterminismFingerprint();
