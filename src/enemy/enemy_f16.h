#pragma once
#include "enemy/jet.h"

// Zig-zags and fires a pair of rockets, one from each side, every 60 frames.
class TEnemyF16 : public TJet {
 public:
  explicit TEnemyF16(TGameSprites* AParent) : TJet(AParent, "f16", 40, 2, 60) {}

 private:
  void FireWhenDue() override;
};
