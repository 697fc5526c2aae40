#pragma once
#include <cstdint>

#include "enemy/enemy.h"

// Zig-zags and fires a pair of rockets, one from each side, every 60 frames.
class TEnemyF16 : public TEnemy {
 public:
  explicit TEnemyF16(TSpriteEngine* AParent);
  void Act(std::int32_t step) override;

  std::int32_t Dx = 2;
  std::int32_t FireTimer = 60;
};
