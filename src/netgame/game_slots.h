#pragma once
// The window's game as netplay's rollback sees it: the states it keeps, in slots of
// plain values, and the hash of each that the two machines compare.
#include <array>

#include "game/game.h"
#include "game/game_state.h"
#include "netplay/rollback.h"
#include "netplay/rollback_game.h"

class TGameSlots : public TRollbackGame {
 public:
  explicit TGameSlots(TGame& game) : game_(game) {}

  void Save(int slot) override { game_.Save(slots_.at(slot)); }
  void Restore(int slot) override { game_.Restore(slots_.at(slot)); }
  void Advance(const TFrameInput& input) override { game_.Step(input); }
  std::uint64_t Checksum(int slot) const override;
  // The state kept in `slot`.
  const TGameState& State(int slot) const { return slots_.at(slot); }

 private:
  TGame& game_;
  std::array<TGameState, TRollback::kSlots> slots_;
};
