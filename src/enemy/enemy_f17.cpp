#include "enemy/enemy_f17.h"

#include "enemy/enemy_ammus.h"
#include "enemy/jet.h"
#include "engine/wrap.h"
#include "sprites/sprite_image.h"

TEnemyF17::TEnemyF17(TSpriteEngine* AParent) : TEnemy(AParent) {
  TakeImage(*this, "f17");
  PixelExact = true;
  Energy = 50;
}

void TEnemyF17::Act(std::int32_t) {
  MoveJet(*this, Dx);
  // Y only grows, so once a burst has begun it runs to its 60th frame.
  if (Y > 0 && (FireTimer >= 160 || BurstFrames > 0)) BurstStep();
  KillBelowScreen();
  CheckContacts();
  FireTimer = WrapAdd(FireTimer, 1);
}

void TEnemyF17::BurstStep() {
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
  if (ShotPhase == 0) JetShotPair<TEnemyAmmusKonsu>(*this, 5);
}
