#include "enemy/enemy.h"

#include "engine/wrap.h"

void TEnemy::Hit(std::int32_t Damage) {
  Energy = WrapSub(Energy, Damage);
  if (Energy <= 0) Kill();
}

void TEnemy::KillBelowScreen() {
  if (Y - Height > 480) Kill();
}
