#include "player/projectiles.h"

#include "enemy/enemy_ammus.h"
#include "sprites/sprite_image.h"

TAmmusRaketti::TAmmusRaketti(TGameSprites* AParent) : TImageSprite(AParent) {
  TakeImage(*this, "raketti");
}

void TAmmusRaketti::Act(std::int32_t) {
  Y = Y - 20;
  if (Y + Height < 0) Kill();
}

TAmmusKonsu::TAmmusKonsu(TGameSprites* AParent) : TImageSprite(AParent) {
  TakeImage(*this, "konsu");
}

// A bullet shoots down an enemy rocket and goes with it; enemy bullets pass through.
void TAmmusKonsu::Contact(TSprite* Other) {
  if (auto* rocket = dynamic_cast<TEnemyAmmusRaketti*>(Other)) {
    rocket->Kill();
    Kill();
  }
}

void TAmmusKonsu::Act(std::int32_t) {
  Y = Y - 25;
  if (Y + Height < 0) Kill();
  // Also right after its own Kill: the scan then returns at once.
  CheckContacts();
}
