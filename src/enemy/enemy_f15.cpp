/*
 * Fires a centred rocket once FireTimer reaches 50, then restarts the count.
 */
#include "enemy/enemy_f15.h"

#include "enemy/enemy_ammus.h"

void TEnemyF15::FireWhenDue() {
  if (FireTimer < 50) return;
  FireTimer = 0;
  auto* rocket = Shot<TEnemyAmmusRaketti>();
  rocket->X = X + Width / 2 - rocket->Width / 2;
}
