#pragma once
// The players' shots: they fly straight up and go once wholly above the screen.
#include "enemy/player_shot.h"
#include "sprites/game_sprites.h"

class TAmmusRaketti : public TImageSprite, public TPlayerShot {
 public:
  explicit TAmmusRaketti(TGameSprites* AParent);
  void Act(std::int32_t step) override;
  std::int32_t Damage() const override { return 10; }
};

class TAmmusKonsu : public TImageSprite, public TPlayerShot {
 public:
  explicit TAmmusKonsu(TGameSprites* AParent);
  void Contact(TSprite* Other) override;
  void Act(std::int32_t step) override;
  std::int32_t Damage() const override { return 1; }
};
