#pragma once
#include <cstdint>

#include "enemy/jet.h"

// Zig-zags, then now and again holds still for a 60-frame burst of bullet pairs.
class TEnemyF17 : public TJet {
 public:
  explicit TEnemyF17(TGameSprites* AParent) : TJet(AParent, "f17", 50, 2, 60) {}

  // The speed to take up again when the burst ends.
  std::int32_t SavedDx = 2;
  // Frames of the burst under way; 0 between bursts.
  std::int32_t BurstFrames = 0;
  // Burst frames modulo 10: a pair leaves whenever it comes round to 0.
  std::int32_t ShotPhase = 0;

 private:
  void FireWhenDue() override;
};
