// The two planes: moving, firing, staying inside the playfield, their shots
// and their status text.
#include <gtest/gtest.h>

#include <vector>

#include "game_fixture.h"
#include "player/player1.h"
#include "player/player2.h"
#include "player/projectiles.h"

namespace {

class Players : public GameTest {
 protected:
  Tplayer1& P1() { return *dynamic_cast<Tplayer1*>(Engine()[0]); }
  Tplayer2& P2() { return *dynamic_cast<Tplayer2*>(Engine()[1]); }

  template <class T>
  std::vector<T*> All() {
    std::vector<T*> found;
    for (std::size_t i = 0; i < Engine().Count(); ++i)
      if (auto* sprite = dynamic_cast<T*>(Engine()[i])) found.push_back(sprite);
    return found;
  }
  // Takes every other sprite out, so that the level's enemies never reach the planes.
  void KeepOnlyPlayers() {
    for (std::size_t i = 2; i < Engine().Count(); ++i) Engine()[i]->Kill();
    Engine().Sweep();
  }
  // Frames until player 1 fires next, with fire held (at most `limit`).
  int FramesToNextShot(int limit = 200) {
    const std::int32_t ammo = P1().Ammo;
    for (int frames = 1; frames <= limit; ++frames) {
      Frame();
      if (P1().Ammo != ammo) return frames;
    }
    return -1;
  }
};

TEST_F(Players, StartWhereAndAsTheyShould) {
  EXPECT_EQ(P1().X, 100);
  EXPECT_EQ(P1().Y, 440);
  EXPECT_EQ(P2().X, 360);
  EXPECT_EQ(P2().Y, 440);
  EXPECT_EQ(P2().Z(), 2);
  EXPECT_TRUE(P1().PixelExact && P2().PixelExact);
  EXPECT_EQ(Engine().DrawList(), (std::vector<TSprite*>{&P1(), &P2()}));
  for (const auto* p : {&P1().Weapon, &P2().Weapon}) EXPECT_EQ(*p, 1);
  EXPECT_EQ(P1().Ammo, 10);
  EXPECT_EQ(P2().Energy, 20);
}

TEST_F(Players, FirstRocketLeavesWhenTicksIs51AndThenEvery51Frames) {
  Press("X");
  Frames(51);
  EXPECT_TRUE(All<TAmmusRaketti>().empty());
  Frame();
  ASSERT_EQ(All<TAmmusRaketti>().size(), 1u);
  EXPECT_EQ(P1().LastShot, 51);
  EXPECT_EQ(P1().Ammo, 9);
  // 50 frames after the shot is not yet enough; 51 is.
  Frames(50);
  EXPECT_EQ(P1().Ammo, 9);
  Frame();
  EXPECT_EQ(P1().Ammo, 8);
  EXPECT_EQ(P1().LastShot, 102);
}

TEST_F(Players, FirePeriodsFollowTheWeaponLevel) {
  const struct {
    std::int32_t weapon, level;
    int period;
  } cases[] = {{1, 1, 51}, {1, 2, 26}, {1, 3, 17}, {1, 4, 13}, {1, 6, 9}, {1, 10, 6},
               {2, 1, 4},  {2, 2, 2},  {2, 3, 2},  {2, 4, 1},  {2, 10, 1}};
  for (const auto& c : cases) {
    KeepOnlyPlayers();
    P1().Weapon = c.weapon;
    P1().WeaponLevel = c.level;
    P1().Ammo = 1000;
    P1().LastShot = P1().Ticks;
    Press("X");
    FramesToNextShot();  // the first shot of this case: the period runs from here
    EXPECT_EQ(FramesToNextShot(), c.period) << "weapon " << c.weapon << " level " << c.level;
    EXPECT_EQ(FramesToNextShot(), c.period) << "weapon " << c.weapon << " level " << c.level;
    Release("X");
    Frame();
  }
}

TEST_F(Players, MachineGunFiresAPairForOneAmmoFromItsFourthTick) {
  P1().Weapon = 2;
  Press("X");
  Frames(4);
  EXPECT_TRUE(All<TAmmusKonsu>().empty());
  Frame();
  const auto bullets = All<TAmmusKonsu>();
  ASSERT_EQ(bullets.size(), 2u);
  EXPECT_EQ(P1().Ammo, 9);
  EXPECT_EQ(P1().LastShot, 4);
  // Drawn where they start, under the plane, in the frame they were fired.
  EXPECT_EQ(bullets[0]->X, 105);
  EXPECT_EQ(bullets[0]->Y, 457);
  EXPECT_EQ(bullets[1]->X, 135);
  EXPECT_EQ(bullets[1]->Y, 457);
}

TEST_F(Players, NoAmmoOrAnUnknownWeaponFiresNothingAndChangesNothing) {
  const struct {
    std::int32_t weapon, ammo;
  } cases[] = {{1, 0}, {2, 0}, {1, -5}, {3, 10}, {7, 10}, {0, 10}};
  for (const auto& c : cases) {
    P1().Weapon = c.weapon;
    P1().Ammo = c.ammo;
    P1().Ticks = 1000;  // long past any cooldown
    P1().LastShot = 0;
    Press("X");
    Frames(2);
    Release("X");
    EXPECT_EQ(P1().Ammo, c.ammo);
    EXPECT_EQ(P1().LastShot, 0);
    EXPECT_TRUE(All<TAmmusRaketti>().empty() && All<TAmmusKonsu>().empty());
  }
}

TEST_F(Players, ShotsStartFromThePlaneBeforeItIsHeldInsideThePlayfield) {
  P1().X = 0;
  P1().Ticks = P1().LastShot = 1000;  // cooldown not yet run out
  Frame();
  P1().LastShot = 0;
  Press("Left");
  Press("Up");
  Press("X");
  Frame();
  const auto rockets = All<TAmmusRaketti>();
  ASSERT_EQ(rockets.size(), 1u);
  EXPECT_EQ(rockets[0]->X, -2 + 15);  // from X = -2, then the plane is set back to 0
  EXPECT_EQ(rockets[0]->Y, 438 + 10);
  EXPECT_EQ(P1().X, 0);
  EXPECT_EQ(P1().Y, 438);
}

TEST_F(Players, MovementCancelsAndStaysInsideThePlayfield) {
  Press("Left");
  Press("Right");
  Press("W");
  Press("S");
  Frames(3);
  EXPECT_EQ(P1().X, 100);
  EXPECT_EQ(P2().Y, 440);
  Release("Left");
  Release("S");
  Press("D");
  Frames(300);
  EXPECT_EQ(P1().X, 460);
  EXPECT_EQ(P2().X, 460);
  EXPECT_EQ(P2().Y, 0);
  Press("Down");
  Frames(300);
  EXPECT_EQ(P1().Y, 440);
}

TEST_F(Players, ProjectilesLeaveOnceWhollyAboveTheScreen) {
  const struct {
    bool rocket;
    double y;
    int acts_to_kill;
  } cases[] = {{true, 450, 24}, {false, 457, 19}, {true, 0, 2}};  // at -20 it is still in play
  for (const auto& c : cases) {
    TSprite* shot = c.rocket ? static_cast<TSprite*>(new TAmmusRaketti(&Engine()))
                             : static_cast<TSprite*>(new TAmmusKonsu(&Engine()));
    shot->X = 200;
    shot->Y = c.y;
    int acts = 0;
    while (!shot->Killed() && acts < 100) {
      shot->Act(1);
      ++acts;
    }
    EXPECT_EQ(acts, c.acts_to_kill) << c.y;
    EXPECT_EQ(shot->X, 200);
    Engine().Sweep();
  }
}

// The first picture, pixel by pixel: the planes in their colours and the
// eight status lines in theirs, at their rows.
TEST_F(Players, FirstFrameShowsBothPlanesAndTheirStatusText) {
  Frame();
  const TSurface& back = Back();
  EXPECT_EQ(back.Pixel(100 + 20, 440 + 22), RGB(0, 128, 0));  // player 1's wing
  EXPECT_EQ(back.Pixel(360 + 20, 440 + 22) & 0xFF, 0xFFu);    // player 2's wing, blue
  EXPECT_EQ(back.Pixel(100 + 2, 440 + 2), 0u);                // transparent corner: black
  auto ink_rows = [&back](TColor colour) {
    std::vector<int> rows;
    for (int y = 0; y < 480; ++y)
      for (int x = 500; x < 640; ++x)
        if (back.Pixel(x, y) == colour) {
          EXPECT_GE(x, 520);
          rows.push_back(y);
          break;
        }
    return rows;
  };
  const std::vector<int> green = ink_rows(RGB(0, 128, 0)), blue = ink_rows(RGB(0, 0, 255));
  ASSERT_FALSE(green.empty());
  ASSERT_FALSE(blue.empty());
  // Four lines of 10-point text from rows 10 and 110, each about 15 pixels apart.
  EXPECT_GE(green.front(), 10);
  EXPECT_LT(green.back(), 55 + 15);
  EXPECT_GE(blue.front(), 110);
  EXPECT_LT(blue.back(), 155 + 15);
  for (const int first_row : {10, 25, 40, 55}) {
    EXPECT_TRUE(std::any_of(green.begin(), green.end(), [&](int y) {
      return y >= first_row && y < first_row + 15;
    })) << first_row;
  }
}

TEST_F(Players, StatusTextShowsTheCurrentValuesWithASignWhenNegative) {
  P2().Energy = -15;
  P2().Ammo = 2500;
  Frame();
  std::vector<std::string> texts;
  for (const TPrintedText& printed : Engine().Printed) texts.push_back(printed.Text);
  EXPECT_EQ(texts,
            (std::vector<std::string>{"Ammuksia 10", "Ase 1", "Energiaa 20", "Asetaso 1",
                                      "Ammuksia 2500", "Ase 1", "Energiaa -15", "Asetaso 1"}));
}

TEST_F(Players, ACanvasWithoutASurfaceRefusesToDraw) {
  TSurface* none = nullptr;
  TCanvas canvas(none);
  try {
    canvas.TextOut(520, 10, "Ase 1");
    FAIL();
  } catch (const std::runtime_error& error) {
    EXPECT_STREQ(error.what(), "Canvas does not allow drawing");
  }
}

}  // namespace
