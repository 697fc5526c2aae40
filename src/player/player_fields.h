#pragma once
// The values each plane keeps; both planes have the same six.
#include <cstdint>

struct TPlayerFields {
  std::int32_t Weapon = 1;       // 1 rockets, 2 twin machine gun, anything else fires nothing
  std::int32_t WeaponLevel = 1;  // divides both cooldowns
  std::int32_t Ammo = 10;        // one per trigger
  std::int32_t Energy = 20;
  std::int32_t LastShot = 0;  // this plane's Ticks at its last shot
  std::int32_t Ticks = 0;     // this plane's Act calls so far
};
