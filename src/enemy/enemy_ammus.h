#pragma once
// The enemy jets' shots: they fall straight down and never look for contacts
// themselves; the players find them.
#include <cstdint>
#include <string_view>

#include "enemy/enemy.h"

class TEnemyAmmus : public TEnemy {
 public:
  void Act(std::int32_t step) override;

 protected:
  TEnemyAmmus(TGameSprites* AParent, std::string_view image, std::int32_t energy);
};

// Fired by the F15 and the F16.
class TEnemyAmmusRaketti : public TEnemyAmmus {
 public:
  explicit TEnemyAmmusRaketti(TGameSprites* AParent)
      : TEnemyAmmus(AParent, "ohjusvihollinen", 10) {}
};

// Fired in bursts by the F17. The players' machine-gun bullet has the same picture.
class TEnemyAmmusKonsu : public TEnemyAmmus {
 public:
  explicit TEnemyAmmusKonsu(TGameSprites* AParent) : TEnemyAmmus(AParent, "konsu", 5) {}
};
