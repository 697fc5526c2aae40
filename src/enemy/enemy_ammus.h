#pragma once
// The enemy jets' shots: they fall straight down and never look for contacts
// themselves; the players find them.
#include <cstdint>

#include "enemy/enemy.h"

// Fired by the F15 and the F16.
class TEnemyAmmusRaketti : public TEnemy {
 public:
  explicit TEnemyAmmusRaketti(TSpriteEngine* AParent);
  void Act(std::int32_t step) override;
};

// Fired in bursts by the F17.
class TEnemyAmmusKonsu : public TEnemy {
 public:
  explicit TEnemyAmmusKonsu(TSpriteEngine* AParent);
  void Act(std::int32_t step) override;
};
