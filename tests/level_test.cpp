// The level's timetables: what enters in which frame, and where.
#include "game/level.h"

#include <gtest/gtest.h>

#include <cstdint>
#include <typeindex>
#include <vector>

#include "enemy/enemy_f15.h"
#include "enemy/enemy_f16.h"
#include "enemy/enemy_zeppelin.h"
#include "pickup/pickups.h"
#include "sprite_fixture.h"

namespace {

// A sprite the engine created, reduced to its dynamic type and position; the defaulted == lets
// whole vectors of them be compared in one EXPECT_EQ.
struct Entered {
  std::type_index type;
  double x, y;
  bool operator==(const Entered&) const = default;
};

// Lets gtest print a mismatched Entered as its type name and position.
std::ostream& operator<<(std::ostream& out, const Entered& e) {
  return out << e.type.name() << " (" << e.x << ", " << e.y << ")";
}

// The sprites whose Serial() is at least `from_serial`, in the engine's order; a `from_serial` of
// 0 gives every sprite.
std::vector<Entered> Members(const TSpriteEngine& engine, std::uint64_t from_serial) {
  std::vector<Entered> members;
  for (std::size_t i = 0; i < engine.Count(); ++i) {
    const TSprite& s = *engine[i];
    if (s.Serial() >= from_serial) members.push_back({typeid(s), s.X, s.Y});
  }
  return members;
}

using SpawnPassTest = SpriteTest;

// The engine keeps what each case creates, so the final list holds the sprites of every case in
// turn.
TEST_F(SpawnPassTest, CreatesDueRowsInOrderAndStopsAtTheFirstThatIsNot) {
  // Row 1's tick 3 is below row 0's tick 5, so it can enter only once row 0 has.
  const SpawnEntry schedule[] = {
      {5, ClassOf<TEnemyZeppelin>, 10, 0},
      {3, ClassOf<TEnemyF16>, 20, -100},  // out of order: waits behind the row before it
      {5, ClassOf<TTavaraAse>, 30, 7},
  };
  struct Case {
    std::int32_t next, ticks, next_after;
  };
  // Traced: {0, 4}: row 0 is due at 5, so nothing enters; {0, 5}: all three rows are due, so next
  // is 3; {1, 4}: row 1 (tick 3) enters and row 2 (tick 5) stops the pass at 2; at 3 or past
  // either end nothing enters and next is kept.
  const Case cases[] = {
      {0, 4, 0}, {0, 5, 3}, {1, 4, 2}, {3, 1000, 3}, {-1, 1000, -1}, {INT32_MAX, 1000, INT32_MAX},
  };
  for (const Case c : cases) {
    // The count is taken per case because the engine accumulates sprites across cases.
    const std::size_t before = engine.Count();
    std::int32_t next = c.next;
    SpawnPass(schedule, next, c.ticks, engine);
    EXPECT_EQ(next, c.next_after) << c.next << " at " << c.ticks;
    // The rows passed and the sprites created must match; the max only guards a case whose next
    // would fall.
    EXPECT_EQ(engine.Count() - before,
              static_cast<std::size_t>(std::max(c.next_after - c.next, 0)));
  }
  // Each row's Y is where the sprite's bottom edge goes.
  EXPECT_EQ(Members(engine, 0), (std::vector<Entered>{{typeid(TEnemyZeppelin), 10, -80},
                                                      {typeid(TEnemyF16), 20, -153},
                                                      {typeid(TTavaraAse), 30, -13},
                                                      {typeid(TEnemyF16), 20, -153}}));
}

// Runs the real game frame by frame, so its rows come from the level's own schedules.
class LevelTest : public GameTest {
 protected:
  // The sprites the next frame creates, where they stand after it.
  std::vector<Entered> NextFrameCreates() {
    const std::size_t count = Engine().Count();
    // The serial after the last sprite, so Members lists only sprites the frame adds; with no
    // sprites, 0 lists them all.
    const std::uint64_t next_serial = count ? Engine()[count - 1]->Serial() + 1 : 0;
    Frame();
    return Members(Engine(), next_serial);
  }
};

// Ticks start at 0, so after 99 frames the 100th has Ticks 99 and creates nothing, and the 101st,
// with Ticks 100, brings the zeppelins already moved once: -80 + 2 = -78.
TEST_F(LevelTest, RowsEnterInTheFrameWithTheirTickAndActInIt) {
  Frames(99);
  EXPECT_EQ(NextFrameCreates(), std::vector<Entered>{});
  // Zeppelins start at Y = -80 and fall 2 a frame.
  EXPECT_EQ(NextFrameCreates(), (std::vector<Entered>{{typeid(TEnemyZeppelin), 100, -78},
                                                      {typeid(TEnemyZeppelin), 200, -78},
                                                      {typeid(TEnemyZeppelin), 300, -78}}));
  // 101 frames so far plus 99 make the next frame the one with Ticks 200.
  Frames(99);
  EXPECT_EQ(NextFrameCreates(), (std::vector<Entered>{{typeid(TTavaraAmmus), 100, -18},
                                                      {typeid(TTavaraAmmus), 400, -18}}));
  // 201 frames so far plus 799 give Ticks 1000 before the jets' frame.
  Frames(799);
  ASSERT_EQ(form.Game.Ticks(), 1000);
  // Jets start at Y = -Height and move 1 down; the F15 (Dx 1) and F16 (Dx 2) sideways.
  EXPECT_EQ(NextFrameCreates(), (std::vector<Entered>{{typeid(TEnemyF15), 101, -79},
                                                      {typeid(TEnemyF15), 401, -79},
                                                      {typeid(TEnemyF16), 252, -52}}));
}

// Calls 120 to 129 run with the surface lost; the row with tick t then enters on call t + 1, or t
// + 11 when t is 120 or more.
TEST_F(LevelTest, FramesStoppedAtTheReadyTestDelayEveryLaterRow) {
  // The frame calls, counted from 1, in which each row enters.
  std::vector<int> enemy_calls(EnemySchedule.size()), pickup_calls(PickupSchedule.size());
  int call = 0;
  // The loop ends once the enemy pass has moved past row 41.
  while (form.Game.NextEnemy() < 42) {
    host.SurfaceLost = call >= 120 && call < 130;
    const std::int32_t enemy = form.Game.NextEnemy(), pickup = form.Game.NextPickup();
    Frame();
    ++call;
    // Every row this call's pass moved past is stamped with the call's number.
    for (std::int32_t row = enemy; row < form.Game.NextEnemy(); ++row) enemy_calls[row] = call;
    for (std::int32_t row = pickup; row < form.Game.NextPickup(); ++row) pickup_calls[row] = call;
  }
  EXPECT_EQ(form.Game.Ticks(), 4401);  // the last rows came in the frame with Ticks 4400
  auto expected = [](std::span<const SpawnEntry> schedule) {
    std::vector<int> calls;
    for (const SpawnEntry& row : schedule)
      calls.push_back(row.Tick + 1 + (row.Tick >= 120 ? 10 : 0));
    return calls;
  };
  EXPECT_EQ(enemy_calls, expected(EnemySchedule));
  EXPECT_EQ(pickup_calls, expected(PickupSchedule));

  // 200 more frames show neither counter moves past 42 and 16.
  Frames(200);
  EXPECT_EQ(form.Game.NextEnemy(), 42);
  EXPECT_EQ(form.Game.NextPickup(), 16);
}

}  // namespace
