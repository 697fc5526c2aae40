#include "pickup/pickups.h"

#include "sprites/playfield.h"
#include "sprites/sprite_image.h"

namespace {

// Unlike the enemies, a pickup goes as soon as its top edge is past the bottom.
void Fall(TSprite& pickup) {
  pickup.Y = pickup.Y + 2;
  if (pickup.Y > kPlayfieldHeight) pickup.Kill();
}

}  // namespace

TTavaraAmmus::TTavaraAmmus(TGameEngine* AParent) : TImageSprite(AParent) {
  TakeImage(*this, "ammuksia");
}

void TTavaraAmmus::Act(std::int32_t) { Fall(*this); }

void TTavaraAmmus::SaveState(TSpriteRecord& record) const {
  TImageSprite::SaveState(record);
  record.Own[0] = amount_;
}

void TTavaraAmmus::LoadState(const TSpriteRecord& record, const TPictureCollection& pictures) {
  TImageSprite::LoadState(record, pictures);
  amount_ = record.Own[0];
}

TTavaraAse::TTavaraAse(TGameEngine* AParent) : TImageSprite(AParent) { TakeImage(*this, "ase"); }

void TTavaraAse::Act(std::int32_t) { Fall(*this); }

TTavaraEnergia::TTavaraEnergia(TGameEngine* AParent) : TImageSprite(AParent) {
  TakeImage(*this, "energia");
}

void TTavaraEnergia::Act(std::int32_t) { Fall(*this); }

void TTavaraEnergia::SaveState(TSpriteRecord& record) const {
  TImageSprite::SaveState(record);
  record.Own[0] = amount_;
}

void TTavaraEnergia::LoadState(const TSpriteRecord& record, const TPictureCollection& pictures) {
  TImageSprite::LoadState(record, pictures);
  amount_ = record.Own[0];
}

TTavaraAsetaso::TTavaraAsetaso(TGameEngine* AParent) : TImageSprite(AParent) {
  TakeImage(*this, "asetaso");
}

void TTavaraAsetaso::Act(std::int32_t) { Fall(*this); }
