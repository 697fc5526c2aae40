/*
 * Keeps the level's two timetables, enemies and pickups, as constant tables and creates their
 * sprites as the game's ticks reach them. Each table is read through a cursor that the caller owns
 * and passes to SpawnPass every frame. SpawnPass only moves that cursor forward, so a row is
 * created once and never again for as long as the cursor is kept.
 */
#include "game/level.h"

#include <array>

#include "enemy/enemy_f15.h"
#include "enemy/enemy_f16.h"
#include "enemy/enemy_f17.h"
#include "enemy/enemy_zeppelin.h"
#include "engine/wrap.h"
#include "pickup/pickups.h"

namespace {

// SpawnPass stops at the first row not yet due, so rows must stay in non-decreasing Tick order. A
// row placed out of order holds back every row after it until its own Tick comes. A Y of -100
// starts that plane 100 further up than the rows with 0.
constexpr auto kEnemyRows = std::to_array<SpawnEntry>({
    {100, ClassOf<TEnemyZeppelin>, 100, 0},  {100, ClassOf<TEnemyZeppelin>, 200, 0},
    {100, ClassOf<TEnemyZeppelin>, 300, 0},  {150, ClassOf<TEnemyZeppelin>, 200, 0},
    {500, ClassOf<TEnemyF15>, 100, 0},       {500, ClassOf<TEnemyF15>, 200, 0},
    {700, ClassOf<TEnemyF16>, 250, 0},       {1000, ClassOf<TEnemyF15>, 100, 0},
    {1000, ClassOf<TEnemyF15>, 400, 0},      {1000, ClassOf<TEnemyF16>, 250, 0},
    {1800, ClassOf<TEnemyZeppelin>, 100, 0}, {1800, ClassOf<TEnemyZeppelin>, 200, 0},
    {1800, ClassOf<TEnemyZeppelin>, 300, 0}, {1850, ClassOf<TEnemyZeppelin>, 200, 0},
    {1900, ClassOf<TEnemyZeppelin>, 100, 0}, {1900, ClassOf<TEnemyZeppelin>, 200, 0},
    {1900, ClassOf<TEnemyZeppelin>, 300, 0}, {1950, ClassOf<TEnemyZeppelin>, 200, 0},
    {2200, ClassOf<TEnemyF16>, 0, 0},        {2200, ClassOf<TEnemyF16>, 400, 0},
    {2200, ClassOf<TEnemyF16>, 200, -100},   {2300, ClassOf<TEnemyF16>, 0, 0},
    {2400, ClassOf<TEnemyF16>, 400, 0},      {2500, ClassOf<TEnemyF16>, 200, -100},
    {2600, ClassOf<TEnemyF16>, 0, 0},        {2700, ClassOf<TEnemyF16>, 400, 0},
    {2800, ClassOf<TEnemyF16>, 200, -100},   {3500, ClassOf<TEnemyF17>, 100, 0},
    {3550, ClassOf<TEnemyF17>, 100, 0},      {3600, ClassOf<TEnemyF17>, 100, 0},
    {4100, ClassOf<TEnemyZeppelin>, 100, 0}, {4100, ClassOf<TEnemyZeppelin>, 200, 0},
    {4100, ClassOf<TEnemyZeppelin>, 300, 0}, {4200, ClassOf<TEnemyF15>, 100, 0},
    {4200, ClassOf<TEnemyF15>, 200, 0},      {4200, ClassOf<TEnemyF15>, 300, 0},
    {4300, ClassOf<TEnemyF16>, 100, 0},      {4300, ClassOf<TEnemyF16>, 200, 0},
    {4300, ClassOf<TEnemyF16>, 300, 0},      {4400, ClassOf<TEnemyF17>, 100, 0},
    {4400, ClassOf<TEnemyF17>, 200, 0},      {4400, ClassOf<TEnemyF17>, 300, 0},
});

// Each pickup comes as a pair, one at X 100 and one at X 400, both at the same Tick.
constexpr auto kPickupRows = std::to_array<SpawnEntry>({
    {200, ClassOf<TTavaraAmmus>, 100, 0},
    {200, ClassOf<TTavaraAmmus>, 400, 0},
    {300, ClassOf<TTavaraAsetaso>, 100, 0},
    {300, ClassOf<TTavaraAsetaso>, 400, 0},
    {800, ClassOf<TTavaraAmmus>, 100, 0},
    {800, ClassOf<TTavaraAmmus>, 400, 0},
    {1400, ClassOf<TTavaraEnergia>, 100, 0},
    {1400, ClassOf<TTavaraEnergia>, 400, 0},
    {1600, ClassOf<TTavaraAse>, 100, 0},
    {1600, ClassOf<TTavaraAse>, 400, 0},
    {3100, ClassOf<TTavaraAsetaso>, 100, 0},
    {3100, ClassOf<TTavaraAsetaso>, 400, 0},
    {3200, ClassOf<TTavaraAmmus>, 100, 0},
    {3200, ClassOf<TTavaraAmmus>, 400, 0},
    {3300, ClassOf<TTavaraEnergia>, 100, 0},
    {3300, ClassOf<TTavaraEnergia>, 400, 0},
});

}  // namespace

// constinit makes both spans constant-initialised, so code in other files reads them already set,
// even during its own static initialisation.
constinit const std::span<const SpawnEntry> EnemySchedule = kEnemyRows;
constinit const std::span<const SpawnEntry> PickupSchedule = kPickupRows;

// Several rows can come due in one pass. For example, when ticks goes from 90 to 160, the enemy
// rows at 100, 100, 100 and 150 are all created before it returns.
void SpawnPass(std::span<const SpawnEntry> schedule, std::int32_t& next, std::int32_t ticks,
               TGameSprites& engine) {
  // For an empty table this is -1, so the loop never runs.
  const auto last = static_cast<std::int32_t>(schedule.size()) - 1;
  while (next >= 0 && next <= last && schedule[next].Tick <= ticks) {
    const SpawnEntry& row = schedule[next];
    TSprite* sprite = row.SpriteClass(&engine);
    sprite->X = row.X;
    // This puts the bottom edge at row.Y: a row Y of 0 with a 40-high sprite gives Y -40.
    sprite->Y = WrapSub(row.Y, sprite->Height);
    next = next + 1;
  }
}
