#pragma once
#include <cstdint>

#include "enemy/enemy.h"

// Drifts straight down, 2 pixels a frame, and never fires.
class TEnemyZeppelin : public TEnemy {
 public:
  explicit TEnemyZeppelin(TGameSprites* AParent);
  void Act(std::int32_t step) override;
};
