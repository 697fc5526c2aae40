/*
 * Enemy shots take a picture and energy, then fall 4 pixels a frame until below the screen.
 */
#include "enemy/enemy_ammus.h"

#include "sprites/sprite_image.h"

TEnemyAmmus::TEnemyAmmus(TGameSprites* AParent, std::string_view image, std::int32_t energy)
    : TEnemy(AParent) {
  TakeImage(*this, image);
  Energy = energy;
}

void TEnemyAmmus::Act(std::int32_t) {
  Y = Y + 4;
  KillBelowScreen();
}
