#include "enemy/enemy_ammus.h"

#include "sprites/sprite_image.h"

TEnemyAmmusRaketti::TEnemyAmmusRaketti(TSpriteEngine* AParent) : TEnemy(AParent) {
  TakeImage(*this, "ohjusvihollinen");
  Energy = 10;
}

void TEnemyAmmusRaketti::Act(std::int32_t) {
  Y = Y + 4;
  KillBelowScreen();
}

// The players' machine-gun bullet has the same picture.
TEnemyAmmusKonsu::TEnemyAmmusKonsu(TSpriteEngine* AParent) : TEnemy(AParent) {
  TakeImage(*this, "konsu");
  Energy = 5;
}

void TEnemyAmmusKonsu::Act(std::int32_t) {
  Y = Y + 4;
  KillBelowScreen();
}
