/*
 * Hashes the state saved in a slot; at() throws for slots out of range.
 */
#include "netgame/game_slots.h"

#include "netgame/state_hash.h"

std::uint64_t TGameSlots::Checksum(int slot) const { return StateHash(slots_.at(slot)); }
