#pragma once
// The one level: two timetables of who enters in which frame, and where.
#include <cstdint>
#include <span>

#include "sprites/game_sprites.h"
#include "sprites/sprite_class.h"

struct SpawnEntry {
  // Due once the main window's Ticks has reached it.
  std::int32_t Tick;
  TSpriteClass SpriteClass;
  std::int32_t X;
  // Where the sprite's bottom edge is put: 0 enters just out of sight above the screen.
  std::int32_t Y;
};

// Both in Tick order.
extern const std::span<const SpawnEntry> EnemySchedule;
extern const std::span<const SpawnEntry> PickupSchedule;

// Creates, in table order from row `next` on, every row due at `ticks`, and
// moves `next` past them. Stops at the first row not yet due, so the rows
// behind it wait whatever their Tick; a cursor outside the table creates nothing.
void SpawnPass(std::span<const SpawnEntry> schedule, std::int32_t& next, std::int32_t ticks,
               TGameSprites& engine);
