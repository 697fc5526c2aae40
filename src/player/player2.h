#pragma once
// Player 2's plane: blue, steered by the window's key flags, drawn above everything.
#include <cstdint>

#include "engine/sprite.h"

class Tplayer2 : public TImageSprite {
 public:
  explicit Tplayer2(TSpriteEngine* AParent);
  void Contact(TSprite* Other) override;
  void Act(std::int32_t step) override;

  std::int32_t Weapon = 1;       // 1 rockets, 2 twin machine gun, anything else fires nothing
  std::int32_t WeaponLevel = 1;  // divides both cooldowns
  std::int32_t Ammo = 10;        // one per trigger
  std::int32_t Energy = 20;
  std::int32_t LastShot = 0;  // this plane's Ticks at its last shot
  std::int32_t Ticks = 0;     // this plane's Act calls so far
};
