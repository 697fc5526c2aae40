/*
 * Gives each pickup its picture when it is made, and makes every pickup's Act the same fall of two
 * pixels a frame until it leaves the playfield. What collecting one does is left to the planes'
 * contact rules.
 */
#include "pickup/pickups.h"

#include "sprites/playfield.h"
#include "sprites/sprite_image.h"

namespace {

// Unlike the enemies, a pickup goes as soon as its top edge is past the bottom.
void Fall(TSprite& pickup) {
  pickup.Y = pickup.Y + 2;
  // Strictly greater: a pickup whose top is exactly on the bottom stays one frame more.
  if (pickup.Y > kPlayfieldHeight) pickup.Kill();
}

}  // namespace

TTavaraAmmus::TTavaraAmmus(TGameSprites* AParent) : TImageSprite(AParent) {
  TakeImage(*this, "ammuksia");
}

void TTavaraAmmus::Act(std::int32_t) { Fall(*this); }

TTavaraAse::TTavaraAse(TGameSprites* AParent) : TImageSprite(AParent) { TakeImage(*this, "ase"); }

void TTavaraAse::Act(std::int32_t) { Fall(*this); }

TTavaraEnergia::TTavaraEnergia(TGameSprites* AParent) : TImageSprite(AParent) {
  TakeImage(*this, "energia");
}

void TTavaraEnergia::Act(std::int32_t) { Fall(*this); }

TTavaraAsetaso::TTavaraAsetaso(TGameSprites* AParent) : TImageSprite(AParent) {
  TakeImage(*this, "asetaso");
}

void TTavaraAsetaso::Act(std::int32_t) { Fall(*this); }
