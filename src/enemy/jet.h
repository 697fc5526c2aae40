#pragma once
// What the three jets share: the zig-zag and where their shots start.
#include <cstdint>

#include "engine/sprite.h"

// Down 1 and sideways by Dx, turning when past either side of the playfield.
void MoveJet(TSprite& jet, std::int32_t& Dx);

// A new shot in the jet's engine, its middle level with the jet's (integer
// halves); the caller places it sideways.
template <class TShot>
TShot* JetShot(const TSprite& jet) {
  auto* shot = new TShot(jet.Engine);
  shot->Y = jet.Y + jet.Height / 2 - shot->Height / 2;
  return shot;
}

// Two shots, `inset` pixels in from the jet's right and left edges, the right one first.
template <class TShot>
void JetShotPair(const TSprite& jet, std::int32_t inset) {
  TShot* right = JetShot<TShot>(jet);
  right->X = jet.X + jet.Width - right->Width - inset;
  JetShot<TShot>(jet)->X = jet.X + inset;
}
