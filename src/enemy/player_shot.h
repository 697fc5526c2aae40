#pragma once
// What an enemy takes damage from: the players' shots. The shots carry no damage
// of their own: a rocket always does 10, a bullet 1. Seen from here, the players'
// classes need not be known, so enemies come before players.
#include <cstdint>

class TPlayerShot {
 public:
  virtual std::int32_t Damage() const = 0;

 protected:
  ~TPlayerShot() = default;
};
