#pragma once
// What the three jets share: the zig-zag, the frame they run through and where
// their shots start.
#include <cstdint>
#include <string_view>

#include "enemy/enemy.h"

class TJet : public TEnemy {
 public:
  // Down 1 and sideways by Dx, turning when past either side of the playfield;
  // then, once below the top edge, the jet's own firing; then off the bottom
  // and contacts, as every enemy.
  void Act(std::int32_t step) override;

  std::int32_t Dx;
  // Counts the Acts since the last shot; the jet decides what it means.
  std::int32_t FireTimer;

 protected:
  TJet(TGameSprites* AParent, std::string_view image, std::int32_t energy, std::int32_t dx,
       std::int32_t fire_timer);

  // Called in each Act in which the jet's top edge is below the screen's (Y > 0).
  virtual void FireWhenDue() = 0;

  // A new shot in the jet's engine, its middle level with the jet's (integer
  // halves); the caller places it sideways.
  template <class TShot>
  TShot* Shot() const {
    auto* shot = new TShot(&GameOf(*this));
    shot->Y = Y + Height / 2 - shot->Height / 2;
    return shot;
  }

  // Two shots, `inset` pixels in from the jet's right and left edges, the right one first.
  template <class TShot>
  void ShotPair(std::int32_t inset) const {
    TShot* right = Shot<TShot>();
    right->X = X + Width - right->Width - inset;
    Shot<TShot>()->X = X + inset;
  }
};
