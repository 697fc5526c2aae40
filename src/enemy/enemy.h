#pragma once
// The base of every enemy, aircraft and shot alike: hit points that are also
// the damage it deals to a player who runs into it.
#include <cstdint>

#include "sprites/game_sprites.h"

class TEnemy : public TImageSprite {
 public:
  // Takes the damage of the players' rockets and bullets it touches.
  void Contact(TSprite* Other) override;
  // Energy - Damage, and the enemy is killed once it is 0 or less. Nothing
  // clamps it, and an enemy already killed takes the damage again.
  virtual void Hit(std::int32_t Damage);

  std::int32_t Energy = 0;

 protected:
  explicit TEnemy(TGameSprites* AParent) : TImageSprite(AParent) {}

  // Enemies go only once a whole Height below the screen, not as soon as they leave sight.
  void KillBelowScreen();
};
