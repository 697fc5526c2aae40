/*
 * The zeppelin gets its picture, 20 energy and pixel-exact contacts; each frame it sinks, then
 * checks contacts.
 */
#include "enemy/enemy_zeppelin.h"

#include "sprites/sprite_image.h"

TEnemyZeppelin::TEnemyZeppelin(TGameSprites* AParent) : TEnemy(AParent) {
  TakeImage(*this, "zeppelin");
  PixelExact = true;
  Energy = 20;
}

void TEnemyZeppelin::Act(std::int32_t) {
  Y = Y + 2;
  KillBelowScreen();
  CheckContacts();
}
