#include "enemy/enemy.h"

#include "engine/wrap.h"
#include "game/playfield.h"
#include "player/projectiles.h"

void TEnemy::Contact(TSprite* Other) {
  // The shots carry no damage of their own: a rocket always does 10, a bullet 1.
  if (auto* rocket = dynamic_cast<TAmmusRaketti*>(Other)) {
    rocket->Kill();
    Hit(10);
  }
  if (auto* bullet = dynamic_cast<TAmmusKonsu*>(Other)) {
    bullet->Kill();
    Hit(1);
  }
}

void TEnemy::Hit(std::int32_t Damage) {
  Energy = WrapSub(Energy, Damage);
  if (Energy <= 0) Kill();
}

void TEnemy::KillBelowScreen() {
  if (Y - Height > kPlayfieldHeight) Kill();
}
