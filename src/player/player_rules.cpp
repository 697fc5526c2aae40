#include "player/player_rules.h"

#include <string>

#include "enemy/enemy.h"
#include "engine/wrap.h"
#include "pickup/pickups.h"
#include "player/projectiles.h"
#include "sprites/playfield.h"

namespace {

// Where `shot` starts from the plane: a whole-number offset added to the double.
double CentredY(const TSprite& plane, const TSprite& shot) {
  return plane.Y + (plane.Height / 2 - shot.Height / 2);
}

void Fire(const TSprite& plane, TPlayerFields& p) {
  // The cooldowns are real divisions: 50 / 3 is 16.67, not 16.
  const double ticks = p.Ticks, last_shot = p.LastShot;
  if (p.Weapon == 1 && last_shot < ticks - 50.0 / p.WeaponLevel && p.Ammo > 0) {
    auto* rocket = new TAmmusRaketti(&GameOf(plane));
    rocket->X = plane.X + (plane.Width / 2 - rocket->Width / 2);
    rocket->Y = CentredY(plane, *rocket);
    p.LastShot = p.Ticks;
    p.Ammo = WrapSub(p.Ammo, 1);
  }
  if (p.Weapon == 2 && last_shot < ticks - 3.0 / p.WeaponLevel && p.Ammo > 0) {
    auto* left = new TAmmusKonsu(&GameOf(plane));
    left->X = plane.X + 5;
    left->Y = CentredY(plane, *left);
    // The right bullet's left edge, not its right edge, is 5 pixels inside the plane.
    auto* right = new TAmmusKonsu(&GameOf(plane));
    right->X = plane.X + (plane.Width - 5);
    right->Y = CentredY(plane, *right);
    p.LastShot = p.Ticks;
    p.Ammo = WrapSub(p.Ammo, 1);
  }
}

void PrintStatus(std::vector<TPrintedText>& printed, const TPlayerFields& p,
                 const TPlayerText& look) {
  printed.push_back({kStatusLeft, look.FirstRow, look.Color, "Ammuksia " + std::to_string(p.Ammo)});
  printed.push_back(
      {kStatusLeft, look.FirstRow + 15, look.Color, "Ase " + std::to_string(p.Weapon)});
  printed.push_back(
      {kStatusLeft, look.FirstRow + 30, look.Color, "Energiaa " + std::to_string(p.Energy)});
  printed.push_back(
      {kStatusLeft, look.FirstRow + 45, look.Color, "Asetaso " + std::to_string(p.WeaponLevel)});
}

}  // namespace

void PlayerContact(TSprite& plane, TPlayerFields& p, TSprite* Other) {
  if (auto* enemy = dynamic_cast<TEnemy*>(Other)) {
    // Each loses what the other had.
    const std::int32_t old = p.Energy;
    p.Energy = WrapSub(p.Energy, enemy->Energy);
    enemy->Energy = WrapSub(enemy->Energy, old);
    if (p.Energy <= 0) plane.Kill();
    if (enemy->Energy <= 0) enemy->Kill();
  }
  if (auto* ammunition = dynamic_cast<TTavaraAmmus*>(Other)) {
    // Ammo counts triggers, and a machine-gun trigger fires a pair: a box gives it 100 times as
    // many. Any other weapon gets the box as it is.
    const std::int32_t factor = p.Weapon == 2 ? 100 : 1;
    p.Ammo = WrapAdd(p.Ammo, WrapMul(factor, ammunition->Amount()));
    ammunition->Kill();
  }
  if (auto* weapon = dynamic_cast<TTavaraAse*>(Other)) {
    p.Weapon = WrapAdd(p.Weapon, 1);
    if (p.Weapon == 2) p.Ammo = WrapMul(p.Ammo, 100);
    weapon->Kill();
  }
  if (auto* energy = dynamic_cast<TTavaraEnergia*>(Other)) {
    p.Energy = WrapAdd(p.Energy, energy->Amount());
    energy->Kill();
  }
  if (auto* level = dynamic_cast<TTavaraAsetaso*>(Other)) {
    p.WeaponLevel = WrapAdd(p.WeaponLevel, 1);
    level->Kill();
  }
}

void PlayerAct(TSprite& plane, TPlayerFields& p, const TPlaneControls& held,
               const TPlayerText& look) {
  if (held.Up) plane.Y = plane.Y - 2;
  if (held.Down) plane.Y = plane.Y + 2;
  if (held.Right) plane.X = plane.X + 2;
  if (held.Left) plane.X = plane.X - 2;

  // Shots start from where the plane is now, before it is held inside the playfield.
  if (held.Fire) Fire(plane, p);

  if (plane.X < 0) plane.X = 0;
  if (plane.X > kPlayfieldWidth - plane.Width) plane.X = kPlayfieldWidth - plane.Width;
  if (plane.Y < 0) plane.Y = 0;
  if (plane.Y > kPlayfieldHeight - plane.Height) plane.Y = kPlayfieldHeight - plane.Height;

  // The values as they stand now, before the rest of the frame changes them.
  PrintStatus(GameOf(plane).Printed, p, look);
  p.Ticks = WrapAdd(p.Ticks, 1);
  plane.CheckContacts();
}
