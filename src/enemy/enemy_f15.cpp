#include "enemy/enemy_f15.h"

#include "enemy/enemy_ammus.h"
#include "enemy/jet.h"
#include "engine/wrap.h"
#include "sprites/sprite_image.h"

TEnemyF15::TEnemyF15(TSpriteEngine* AParent) : TEnemy(AParent) {
  TakeImage(*this, "f15");
  PixelExact = true;
  Energy = 30;
}

void TEnemyF15::Act(std::int32_t) {
  MoveJet(*this, Dx);
  // FireTimer starts high, so the first rocket comes as soon as the jet is on screen.
  if (FireTimer >= 50 && Y > 0) {
    FireTimer = 0;
    auto* rocket = JetShot<TEnemyAmmusRaketti>(*this);
    rocket->X = X + Width / 2 - rocket->Width / 2;
  }
  KillBelowScreen();
  CheckContacts();
  FireTimer = WrapAdd(FireTimer, 1);
}
