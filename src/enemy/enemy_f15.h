#pragma once
#include <cstdint>

#include "enemy/enemy.h"

// Zig-zags slowly and fires one rocket from its middle every 50 frames.
class TEnemyF15 : public TEnemy {
 public:
  explicit TEnemyF15(TSpriteEngine* AParent);
  void Act(std::int32_t step) override;

  std::int32_t Dx = 1;
  std::int32_t FireTimer = 100;
};
