// The enemy aircraft and their shots: how they fly, fire, take damage and leave.
#include <gtest/gtest.h>

#include <typeinfo>
#include <vector>

#include "enemy/enemy_ammus.h"
#include "enemy/enemy_f15.h"
#include "enemy/enemy_f16.h"
#include "enemy/enemy_f17.h"
#include "enemy/enemy_zeppelin.h"
#include "sprite_fixture.h"
#include "sprites/sprite_class.h"

namespace {

using EnemyTest = SpriteTest;

TEST_F(EnemyTest, EachLeavesOnceAWholeHeightBelowTheScreen) {
  struct Case {
    const char* name;
    TSpriteClass make;
    double y;
    int killed_in;
    double y_when_killed;
  };
  // The aircraft start as a timetable row with y = 0 puts them; the shots where
  // an F15 at Y = 1 and an F17 at Y = 61 fire them.
  const Case cases[] = {
      {"zeppelin", ClassOf<TEnemyZeppelin>, -80, 321, 562},
      {"F15", ClassOf<TEnemyF15>, -80, 641, 561},
      {"F16", ClassOf<TEnemyF16>, -53, 587, 534},
      {"F17", ClassOf<TEnemyF17>, -49, 579, 530},
      {"rocket", ClassOf<TEnemyAmmusRaketti>, 31, 118, 503},
      {"bullet", ClassOf<TEnemyAmmusKonsu>, 82, 102, 490},
  };
  for (const Case& c : cases) {
    TSprite* sprite = c.make(&engine);
    sprite->X = 100;
    sprite->Y = c.y;
    EXPECT_EQ(ActsUntilKilled(*sprite, 1000), c.killed_in) << c.name;
    EXPECT_EQ(sprite->Y, c.y_when_killed) << c.name;
  }
}

TEST_F(EnemyTest, ShotFiredBelowTheScreenGoesInItsFirstAct) {
  auto* f15 = Make<TEnemyF15>(100, 481);
  auto* f16 = Make<TEnemyF16>(100, 481);
  auto* f17 = Make<TEnemyF17>(100, 481);
  f17->BurstFrames = 9;  // the tenth frame of a burst fires a pair
  f17->ShotPhase = 9;
  for (TEnemy* jet : std::vector<TEnemy*>{f15, f16, f17}) {
    const std::vector<TSprite*> shots = ActOnce(*jet);
    ASSERT_FALSE(shots.empty()) << typeid(*jet).name();
    for (TSprite* shot : shots) EXPECT_EQ(ActsUntilKilled(*shot, 1), 1) << typeid(*jet).name();
  }
}

TEST_F(EnemyTest, F15FiresFromItsMiddleOnceOnScreenThenEvery50Frames) {
  auto* f15 = Make<TEnemyF15>(100, -80);
  std::vector<int> firing_acts;
  for (int act = 1; !f15->Killed(); ++act) {
    const std::vector<TSprite*> shots = ActOnce(*f15);
    if (shots.empty()) continue;
    firing_acts.push_back(act);
    ASSERT_EQ(shots.size(), 1u);
    ASSERT_NE(dynamic_cast<TEnemyAmmusRaketti*>(shots[0]), nullptr);
    EXPECT_EQ(shots[0]->X, f15->X + 15);
    EXPECT_EQ(shots[0]->Y, f15->Y + 30);
  }
  std::vector<int> expected;
  for (int act = 81; act <= 631; act += 50) expected.push_back(act);
  EXPECT_EQ(firing_acts, expected);  // 12 rockets, the first from Y = 1 at Y = 31
}

TEST_F(EnemyTest, F16FiresItsFirstPairInItsFirstActBelowTheTopEdge) {
  struct Case {
    double y;
    int first_pair;
  };
  for (const Case c : {Case{-53, 54}, Case{-153, 154}}) {
    auto* f16 = Make<TEnemyF16>(250, c.y);
    std::vector<int> firing_acts;
    for (int act = 1; act <= c.first_pair + 60; ++act) {
      const std::vector<TSprite*> pair = ActOnce(*f16);
      if (pair.empty()) continue;
      firing_acts.push_back(act);
      ASSERT_EQ(pair.size(), 2u);
      EXPECT_EQ(pair[0]->X, f16->X + 30);  // the right one first
      EXPECT_EQ(pair[1]->X, f16->X);
      for (TSprite* rocket : pair) {
        EXPECT_EQ(typeid(*rocket), typeid(TEnemyAmmusRaketti));
        EXPECT_EQ(rocket->Y, f16->Y + 16);
      }
    }
    EXPECT_EQ(firing_acts, (std::vector<int>{c.first_pair, c.first_pair + 60})) << c.y;
  }
}

// X after each of `acts` Acts of a jet started at x with speed dx.
template <class TJet>
std::vector<double> XTrack(TGameSprites& engine, double x, std::int32_t dx, int acts) {
  auto* jet = new TJet(&engine);
  jet->X = x;
  jet->Y = -200;
  jet->Dx = dx;
  std::vector<double> track;
  for (int i = 0; i < acts; ++i) {
    jet->Act(1);
    track.push_back(jet->X);
  }
  return track;
}

TEST_F(EnemyTest, JetsTurnOnlyOnceStrictlyPastAnEdge) {
  // 450 = 500 - Width is still inside; the turn comes one step later and nothing clamps.
  EXPECT_EQ(XTrack<TEnemyF16>(engine, 446, 2, 5), (std::vector<double>{448, 450, 452, 450, 448}));
  EXPECT_EQ(XTrack<TEnemyF15>(engine, 2, -1, 5), (std::vector<double>{1, 0, -1, 0, 1}));
}

TEST_F(EnemyTest, F17HoldsStillForEachBurstAndFiresSixPairs) {
  auto* f17 = Make<TEnemyF17>(100, -49);
  std::vector<int> pair_acts;
  for (int act = 1; act <= 160; ++act) {
    const std::vector<TSprite*> pair = ActOnce(*f17);
    if (act == 101) {
      EXPECT_EQ(f17->Y, 52);
      EXPECT_EQ(f17->BurstFrames, 1);
    }
    if (act >= 101) {
      EXPECT_EQ(f17->X, 302) << act;
    }
    if (pair.empty()) continue;
    pair_acts.push_back(act);
    ASSERT_EQ(pair.size(), 2u);
    EXPECT_EQ(pair[0]->X, 343);  // the right one first
    EXPECT_EQ(pair[1]->X, 307);
    for (TSprite* bullet : pair) {
      EXPECT_EQ(typeid(*bullet), typeid(TEnemyAmmusKonsu));
      EXPECT_EQ(bullet->Y, f17->Y + 21);
    }
  }
  EXPECT_EQ(pair_acts, (std::vector<int>{110, 120, 130, 140, 150, 160}));
  EXPECT_EQ(engine[1]->Y, 82);  // the first bullet
  EXPECT_EQ(f17->Dx, 2);
  EXPECT_EQ(f17->BurstFrames, 0);
  EXPECT_EQ(f17->ShotPhase, 0);

  f17->Act(1);
  EXPECT_EQ(f17->X, 304);
  for (int act = 162; act < 320; ++act) f17->Act(1);
  EXPECT_EQ(f17->BurstFrames, 0);
  f17->Act(1);
  EXPECT_EQ(f17->BurstFrames, 1);  // the second burst, in the 320th Act
}

TEST_F(EnemyTest, F17BurstRightAfterATurnKeepsTheTurn) {
  auto* f17 = Make<TEnemyF17>(450, 10);
  f17->FireTimer = 160;
  f17->Act(1);
  EXPECT_EQ(f17->X, 452);
  EXPECT_EQ(f17->SavedDx, -2);
  for (int act = 2; act <= 60; ++act) {
    f17->Act(1);
    EXPECT_EQ(f17->X, 452) << act;
  }
  f17->Act(1);
  EXPECT_EQ(f17->X, 450);
}

TEST_F(EnemyTest, HitKillsAtZeroAndNothingClampsEnergy) {
  auto* f15 = Make<TEnemyF15>(100, 100);
  struct Step {
    std::int32_t damage, energy;
    bool killed;
  };
  // Three player rockets, then one more on the already killed jet.
  for (const Step s :
       {Step{10, 20, false}, Step{10, 10, false}, Step{10, 0, true}, Step{7, -7, true}}) {
    f15->Hit(s.damage);
    EXPECT_EQ(f15->Energy, s.energy);
    EXPECT_EQ(f15->Killed(), s.killed) << s.energy;
  }
  f15->Energy = -2147483647;
  f15->Hit(2);
  EXPECT_EQ(f15->Energy, 2147483647);  // wraps like the machine's registers
}

}  // namespace
