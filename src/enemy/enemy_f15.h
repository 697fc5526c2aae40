#pragma once
#include "enemy/jet.h"

// Zig-zags slowly and fires one rocket from its middle every 50 frames.
class TEnemyF15 : public TJet {
 public:
  // FireTimer starts high, so the first rocket comes as soon as the jet is on screen.
  explicit TEnemyF15(TGameSprites* AParent) : TJet(AParent, "f15", 30, 1, 100) {}

 private:
  void FireWhenDue() override;
};
