#include "enemy/enemy_f17.h"

#include "enemy/enemy_ammus.h"
#include "engine/wrap.h"

void TEnemyF17::FireWhenDue() {
  // Y only grows, so once a burst has begun it runs to its 60th frame.
  if (FireTimer < 160 && BurstFrames <= 0) return;
  FireTimer = 0;
  BurstFrames = WrapAdd(BurstFrames, 1);
  // Saved after this frame's move and bounce: a turn made now holds after the burst.
  if (BurstFrames == 1) SavedDx = Dx;
  Dx = 0;
  ShotPhase = WrapAdd(ShotPhase, 1);
  if (ShotPhase == 10) ShotPhase = 0;
  if (BurstFrames >= 60) {
    Dx = SavedDx;
    BurstFrames = 0;
  }
  if (ShotPhase == 0) ShotPair<TEnemyAmmusKonsu>(5);
}
