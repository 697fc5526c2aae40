/*
 * Players' shots that touch an enemy are removed, and their damage comes off its Energy.
 */
#include "enemy/enemy.h"

#include "enemy/player_shot.h"
#include "engine/wrap.h"
#include "sprites/playfield.h"

void TEnemy::Contact(TSprite* Other) {
  if (const auto* shot = dynamic_cast<const TPlayerShot*>(Other)) {
    // The shot is killed before Hit, so it ends even when the enemy survives.
    Other->Kill();
    Hit(shot->Damage());
  }
}

void TEnemy::Hit(std::int32_t Damage) {
  Energy = WrapSub(Energy, Damage);
  if (Energy <= 0) Kill();
}

void TEnemy::KillBelowScreen() {
  if (Y - Height > kPlayfieldHeight) Kill();
}
