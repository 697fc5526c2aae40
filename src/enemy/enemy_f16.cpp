/*
 * Fires a rocket pair once FireTimer reaches 60, then resets it.
 */
#include "enemy/enemy_f16.h"

#include "enemy/enemy_ammus.h"

void TEnemyF16::FireWhenDue() {
  if (FireTimer < 60) return;
  FireTimer = 0;
  ShotPair<TEnemyAmmusRaketti>(0);
}
