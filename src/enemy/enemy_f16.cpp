#include "enemy/enemy_f16.h"

#include "enemy/enemy_ammus.h"
#include "enemy/jet.h"
#include "engine/wrap.h"
#include "sprites/sprite_image.h"

TEnemyF16::TEnemyF16(TSpriteEngine* AParent) : TEnemy(AParent) {
  TakeImage(*this, "f16");
  PixelExact = true;
  Energy = 40;
}

void TEnemyF16::Act(std::int32_t) {
  MoveJet(*this, Dx);
  if (FireTimer >= 60 && Y > 0) {
    FireTimer = 0;
    JetShotPair<TEnemyAmmusRaketti>(*this, 0);
  }
  KillBelowScreen();
  CheckContacts();
  FireTimer = WrapAdd(FireTimer, 1);
}
