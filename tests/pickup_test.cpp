// The pickups: they fall until their top edge is past the bottom of the screen.
#include <gtest/gtest.h>

#include <typeinfo>

#include "pickup/pickups.h"
#include "sprite_fixture.h"
#include "sprites/sprite_class.h"

namespace {

using PickupTest = SpriteTest;

TEST_F(PickupTest, EachGoesOnceItsTopEdgeIsPastTheBottom) {
  // Where a timetable row puts them; at Y = 480 (the 250th Act) they are out of sight but in play.
  for (const TSpriteClass make : {ClassOf<TTavaraAmmus>, ClassOf<TTavaraAse>,
                                  ClassOf<TTavaraEnergia>, ClassOf<TTavaraAsetaso>}) {
    TSprite* pickup = make(&engine);
    pickup->X = 100;
    pickup->Y = -20;
    EXPECT_EQ(ActsUntilKilled(*pickup, 1000), 251) << typeid(*pickup).name();
    EXPECT_EQ(pickup->Y, 482);
    EXPECT_EQ(pickup->X, 100);
  }
}

}  // namespace
