#pragma once
// What the two planes do alike. Each plane is its own class straight on
// TImageSprite; only their input, colour and text rows differ, so their Act
// is written once here for both.
#include <string>

#include "enemy/enemy.h"
#include "engine/canvas.h"
#include "engine/wrap.h"
#include "game/form1.h"
#include "pickup/pickups.h"
#include "player/projectiles.h"

// What the player holds in this frame.
struct TPlayerControls {
  bool Up, Down, Right, Left, Fire;
};

// How a player's status text looks.
struct TPlayerText {
  TColor Color;
  int FirstRow;  // the four lines stand 15 pixels apart
};

constexpr int kPlayfieldWidth = 500;
constexpr int kPlayfieldHeight = 480;

// Where `shot` starts from a plane at (x, y): a whole-number offset added to the double.
template <class TPlane>
double CentredY(const TPlane& plane, const TSprite& shot) {
  return plane.Y + (plane.Height / 2 - shot.Height / 2);
}

template <class TPlane>
void Fire(TPlane& p) {
  // The cooldowns are real divisions: 50 / 3 is 16.67, not 16.
  const double ticks = p.Ticks, last_shot = p.LastShot;
  if (p.Weapon == 1 && last_shot < ticks - 50.0 / p.WeaponLevel && p.Ammo > 0) {
    auto* rocket = new TAmmusRaketti(p.Engine);
    rocket->X = p.X + (p.Width / 2 - rocket->Width / 2);
    rocket->Y = CentredY(p, *rocket);
    p.LastShot = p.Ticks;
    p.Ammo = WrapSub(p.Ammo, 1);
  }
  if (p.Weapon == 2 && last_shot < ticks - 3.0 / p.WeaponLevel && p.Ammo > 0) {
    auto* left = new TAmmusKonsu(p.Engine);
    left->X = p.X + 5;
    left->Y = CentredY(p, *left);
    // The right bullet's left edge, not its right edge, is 5 pixels inside the plane.
    auto* right = new TAmmusKonsu(p.Engine);
    right->X = p.X + (p.Width - 5);
    right->Y = CentredY(p, *right);
    p.LastShot = p.Ticks;
    p.Ammo = WrapSub(p.Ammo, 1);
  }
}

template <class TPlane>
void PrintStatus(const TPlane& p, const TPlayerText& look) {
  TCanvas& canvas = Form1->DXDraw.Canvas();
  canvas.Brush.Style = TBrushStyle::bsClear;
  canvas.Font.Color = look.Color;
  canvas.Font.Size = 10;
  canvas.TextOut(520, look.FirstRow, "Ammuksia " + std::to_string(p.Ammo));
  canvas.TextOut(520, look.FirstRow + 15, "Ase " + std::to_string(p.Weapon));
  canvas.TextOut(520, look.FirstRow + 30, "Energiaa " + std::to_string(p.Energy));
  canvas.TextOut(520, look.FirstRow + 45, "Asetaso " + std::to_string(p.WeaponLevel));
  canvas.Release();
}

// Five independent tests on what the plane touched; the classes are disjoint,
// so at most one applies. Neither sprite's killed state matters here.
template <class TPlane>
void PlayerContact(TPlane& p, TSprite* Other) {
  if (auto* enemy = dynamic_cast<TEnemy*>(Other)) {
    // Each loses what the other had.
    const std::int32_t old = p.Energy;
    p.Energy = WrapSub(p.Energy, enemy->Energy);
    enemy->Energy = WrapSub(enemy->Energy, old);
    if (p.Energy <= 0) p.Kill();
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

template <class TPlane>
void PlayerAct(TPlane& p, const TPlayerControls& held, const TPlayerText& look) {
  if (held.Up) p.Y = p.Y - 2;
  if (held.Down) p.Y = p.Y + 2;
  if (held.Right) p.X = p.X + 2;
  if (held.Left) p.X = p.X - 2;

  // Shots start from where the plane is now, before it is held inside the playfield.
  if (held.Fire) Fire(p);

  if (p.X < 0) p.X = 0;
  if (p.X > kPlayfieldWidth - p.Width) p.X = kPlayfieldWidth - p.Width;
  if (p.Y < 0) p.Y = 0;
  if (p.Y > kPlayfieldHeight - p.Height) p.Y = kPlayfieldHeight - p.Height;

  PrintStatus(p, look);
  p.Ticks = WrapAdd(p.Ticks, 1);
  p.CheckContacts();
}
