// The whole level played through headless, both players moving and firing.
#include <gtest/gtest.h>

#include "enemy/enemy_zeppelin.h"
#include "game_fixture.h"
#include "player/player1.h"
#include "player/player2.h"

namespace {

class WholeGame : public GameTest {};

TEST_F(WholeGame, BothPlayersFlyAndFireThroughTheLevel) {
  // Both keys are held for the whole run and never released.
  Press("X");
  Press("Q");
  bool a_zeppelin_was_hit = false;
  for (int frame = 0; frame < 5000; ++frame) {
    // Sweep side to side, and now and then up and down, with fire held throughout.
    if (frame % 120 == 0) {
      // The direction flips every 120 frames: frames 0 to 119 go right (Right and D), 120 to 239
      // go left, and so on; the opposite key is released before the new one is pressed.
      const bool right = (frame / 120) % 2 == 0;
      Release(right ? "Left" : "Right");
      Press(right ? "Right" : "Left");
      Release(right ? "A" : "D");
      Press(right ? "D" : "A");
    }
    // Every 500 frames, W (even blocks) or Up (odd blocks) is pressed, then released 250 frames
    // later: for example, Up at frame 500, released at 750.
    if (frame % 500 == 0) Press((frame / 500) % 2 ? "Up" : "W");
    if (frame % 500 == 250) Release((frame / 500) % 2 ? "Up" : "W");
    Frame();

    for (std::size_t i = 0; i < Engine().Count(); ++i) {
      const TSprite* sprite = Engine()[i];
      // Both players must stay within 0 to 460 across and 0 to 440 down on every frame.
      if (dynamic_cast<const Tplayer1*>(sprite) || dynamic_cast<const Tplayer2*>(sprite)) {
        ASSERT_GE(sprite->X, 0);
        ASSERT_LE(sprite->X, 460);
        ASSERT_GE(sprite->Y, 0);
        ASSERT_LE(sprite->Y, 440);
      }
      // A zeppelin starts with 20 energy, so anything lower means it was hit.
      if (const auto* zeppelin = dynamic_cast<const TEnemyZeppelin*>(sprite))
        a_zeppelin_was_hit |= zeppelin->Energy < 20;
    }
    ASSERT_EQ(host.Errors(), 0) << errors.str();
  }
  // After 5000 frames, the game's counters must reach exactly these values, and no enemy may
  // remain in play.
  EXPECT_EQ(form.Game.Ticks(), 5000);
  EXPECT_EQ(form.Game.NextEnemy(), 42);
  EXPECT_EQ(form.Game.NextPickup(), 16);
  EXPECT_TRUE(a_zeppelin_was_hit);
  for (std::size_t i = 0; i < Engine().Count(); ++i)
    EXPECT_EQ(dynamic_cast<const TEnemy*>(Engine()[i]), nullptr) << "an enemy is still in play";
}

}  // namespace
