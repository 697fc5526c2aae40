#include "enemy/jet.h"

void MoveJet(TSprite& jet, std::int32_t& Dx) {
  jet.Y = jet.Y + 1;
  jet.X = jet.X + Dx;
  // Both tests look at the X after the move and nothing clamps it: a jet may end
  // a frame one step outside and comes back in the next.
  if (jet.X > 500 - jet.Width) Dx = -Dx;
  if (jet.X < 0) Dx = -Dx;
}
