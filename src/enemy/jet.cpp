#include "enemy/jet.h"

#include "engine/wrap.h"
#include "sprites/playfield.h"
#include "sprites/sprite_image.h"

TJet::TJet(TGameSprites* AParent, std::string_view image, std::int32_t energy, std::int32_t dx,
           std::int32_t fire_timer)
    : TEnemy(AParent), Dx(dx), FireTimer(fire_timer) {
  TakeImage(*this, image);
  PixelExact = true;
  Energy = energy;
}

void TJet::Act(std::int32_t) {
  Y = Y + 1;
  X = X + Dx;
  // Both tests look at the X after the move and nothing clamps it: a jet may end
  // a frame one step outside and comes back in the next.
  if (X > kPlayfieldWidth - Width) Dx = -Dx;
  if (X < 0) Dx = -Dx;
  if (Y > 0) FireWhenDue();
  KillBelowScreen();
  CheckContacts();
  FireTimer = WrapAdd(FireTimer, 1);
}
