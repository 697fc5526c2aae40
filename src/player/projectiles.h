#pragma once
// The players' shots: they fly straight up and go once wholly above the screen.
#include "engine/sprite.h"

class TAmmusRaketti : public TImageSprite {
 public:
  explicit TAmmusRaketti(TSpriteEngine* AParent);
  void Act(std::int32_t step) override;
};

class TAmmusKonsu : public TImageSprite {
 public:
  explicit TAmmusKonsu(TSpriteEngine* AParent);
  void Contact(TSprite* Other) override;
  void Act(std::int32_t step) override;
};
