// What contacts do: ramming, shots on enemies, bullets on enemy rockets, pickups.
#include <gtest/gtest.h>

#include <climits>
#include <functional>
#include <string>

#include "enemy/enemy_ammus.h"
#include "enemy/enemy_f15.h"
#include "enemy/enemy_f16.h"
#include "enemy/enemy_f17.h"
#include "enemy/enemy_zeppelin.h"
#include "pickup/pickups.h"
#include "player/player1.h"
#include "player/player2.h"
#include "player/projectiles.h"
#include "sprite_fixture.h"
#include "sprites/sprite_class.h"

namespace {

// A sprite's game values and whether it is killed, in a few words.
std::string State(const TSprite* sprite) {
  // Players show energy, ammunition, weapon and weapon level. Enemies show energy only. Any other
  // sprite, such as a pickup or a player's shot, gives an empty string unless it is killed, so ""
  // in a table means untouched and still alive.
  std::string out;
  if (const auto* p = dynamic_cast<const TPlayerFields*>(sprite))
    out = "E" + std::to_string(p->Energy) + " A" + std::to_string(p->Ammo) + " W" +
          std::to_string(p->Weapon) + " L" + std::to_string(p->WeaponLevel);
  if (const auto* enemy = dynamic_cast<const TEnemy*>(sprite))
    out = "E" + std::to_string(enemy->Energy);
  // The space is added only after a value, so a killed pickup reads "killed" and a killed enemy
  // "E0 killed".
  if (sprite->Killed()) out += out.empty() ? "killed" : " killed";
  return out;
}

class Rules : public SpriteTest {
 protected:
  // Puts `touched` centred on `scanner`: the middle of every picture is opaque.
  void Centre(TSprite& touched, const TSprite& scanner) {
    // The two centres coincide for any sizes, even when `touched` is the larger one. For example,
    // a scanner 60 wide at X 200 and a sprite 20 wide give X = 200 + 30 - 10 = 220.
    touched.X = scanner.X + scanner.Width / 2 - touched.Width / 2;
    touched.Y = scanner.Y + scanner.Height / 2 - touched.Height / 2;
  }
};

using Factory = TSpriteClass;
// Lets each table row name a sprite type. The returned factory is later called with a sprite list
// and makes a fresh sprite of that type in it.
template <class T>
Factory Of() {
  return ClassOf<T>;
}

// The rows' energies trace a rule: a ram takes each side's energy from the other's. For example, a
// player with 20 against an F15 with 30 ends at 20 - 30 = -10, and the F15 at 30 - 20 = 10. The
// pickups add 15 ammunition, a weapon, 20 energy or one weapon level.
TEST_F(Rules, CollisionMatrix) {
  const struct {
    const char* name;
    Factory scanner, touched;
    // The states expected after the scanner's single CheckContacts call, in the form State gives.
    std::string scanner_after, touched_after;
  } cases[] = {
      // A player's scan: ramming any enemy, and the four pickups.
      {"player vs zeppelin", Of<Tplayer1>(), Of<TEnemyZeppelin>(), "E0 A10 W1 L1 killed",
       "E0 killed"},
      {"player vs F15", Of<Tplayer2>(), Of<TEnemyF15>(), "E-10 A10 W1 L1 killed", "E10"},
      {"player vs F16", Of<Tplayer1>(), Of<TEnemyF16>(), "E-20 A10 W1 L1 killed", "E20"},
      {"player vs F17", Of<Tplayer1>(), Of<TEnemyF17>(), "E-30 A10 W1 L1 killed", "E30"},
      {"player vs enemy rocket", Of<Tplayer1>(), Of<TEnemyAmmusRaketti>(), "E10 A10 W1 L1",
       "E-10 killed"},
      {"player vs enemy bullet", Of<Tplayer2>(), Of<TEnemyAmmusKonsu>(), "E15 A10 W1 L1",
       "E-15 killed"},
      {"player vs ammunition", Of<Tplayer1>(), Of<TTavaraAmmus>(), "E20 A25 W1 L1", "killed"},
      {"player vs weapon", Of<Tplayer2>(), Of<TTavaraAse>(), "E20 A1000 W2 L1", "killed"},
      {"player vs energy", Of<Tplayer1>(), Of<TTavaraEnergia>(), "E40 A10 W1 L1", "killed"},
      {"player vs weapon level", Of<Tplayer1>(), Of<TTavaraAsetaso>(), "E20 A10 W1 L2", "killed"},
      {"player vs player", Of<Tplayer1>(), Of<Tplayer2>(), "E20 A10 W1 L1", "E20 A10 W1 L1"},
      {"player vs own rocket", Of<Tplayer1>(), Of<TAmmusRaketti>(), "E20 A10 W1 L1", ""},
      {"player vs bullet", Of<Tplayer2>(), Of<TAmmusKonsu>(), "E20 A10 W1 L1", ""},
      // An aircraft's scan: only the players' shots.
      {"zeppelin vs rocket", Of<TEnemyZeppelin>(), Of<TAmmusRaketti>(), "E10", "killed"},
      {"F15 vs bullet", Of<TEnemyF15>(), Of<TAmmusKonsu>(), "E29", "killed"},
      {"F17 vs rocket", Of<TEnemyF17>(), Of<TAmmusRaketti>(), "E40", "killed"},
      {"zeppelin vs player", Of<TEnemyZeppelin>(), Of<Tplayer1>(), "E20", "E20 A10 W1 L1"},
      {"F16 vs F15", Of<TEnemyF16>(), Of<TEnemyF15>(), "E40", "E30"},
      {"F15 vs enemy rocket", Of<TEnemyF15>(), Of<TEnemyAmmusRaketti>(), "E30", "E10"},
      {"zeppelin vs pickup", Of<TEnemyZeppelin>(), Of<TTavaraEnergia>(), "E20", ""},
      // A player bullet's scan: only enemy rockets.
      {"bullet vs enemy rocket", Of<TAmmusKonsu>(), Of<TEnemyAmmusRaketti>(), "killed",
       "E10 killed"},
      {"bullet vs enemy bullet", Of<TAmmusKonsu>(), Of<TEnemyAmmusKonsu>(), "", "E5"},
      {"bullet vs zeppelin", Of<TAmmusKonsu>(), Of<TEnemyZeppelin>(), "", "E20"},
      {"bullet vs pickup", Of<TAmmusKonsu>(), Of<TTavaraAmmus>(), "", ""},
  };
  // Each row gets its own TGameSprites, so no sprite from an earlier row can be touched. The
  // scanner is placed before the touched sprite is centred on it, because Centre reads the
  // scanner's position.
  for (const auto& c : cases) {
    SCOPED_TRACE(c.name);
    TGameSprites pair{form.DXImageList.Items};
    TSprite* scanner = c.scanner(&pair);
    scanner->X = 200;
    scanner->Y = 200;
    TSprite* touched = c.touched(&pair);
    Centre(*touched, *scanner);
    // A contact that changes nothing still counts, as in "zeppelin vs pickup" or "bullet vs
    // pickup".
    EXPECT_EQ(scanner->CheckContacts(), 1);
    EXPECT_EQ(State(scanner), c.scanner_after);
    EXPECT_EQ(State(touched), c.touched_after);
  }
}

// The ammunition is traced step by step. 10 + 15 = 25. The weapon pickup turns it into 25 * 100 =
// 2500. A box on weapon 2 adds 15 * 100, giving 4000. The second weapon pickup leaves 4000. A box
// on weapon 3 then adds the plain 15.
TEST_F(Rules, AmmunitionScalesWithTheWeaponAndWeaponPickupsMultiplyOnlyOnce) {
  auto* player = Make<Tplayer1>(200, 200);
  // The sweep after each pickup clears the killed one before the next is centred.
  auto take = [&](TSprite* pickup) {
    Centre(*pickup, *player);
    player->CheckContacts();
    engine.Sweep();
  };
  take(Make<TTavaraAmmus>(0, 0));
  EXPECT_EQ(State(player), "E20 A25 W1 L1");
  take(Make<TTavaraAse>(0, 0));
  EXPECT_EQ(State(player), "E20 A2500 W2 L1");
  take(Make<TTavaraAmmus>(0, 0));
  EXPECT_EQ(State(player), "E20 A4000 W2 L1");
  take(Make<TTavaraAse>(0, 0));  // weapon 3 cannot fire, and keeps its ammunition
  EXPECT_EQ(State(player), "E20 A4000 W3 L1");
  take(Make<TTavaraAmmus>(0, 0));  // any other weapon gets the box as it is
  EXPECT_EQ(State(player), "E20 A4015 W3 L1");
}

TEST_F(Rules, APlayerKilledByItsFirstContactStillTakesTheRest) {
  auto* player = Make<Tplayer1>(200, 200);
  auto* f15 = Make<TEnemyF15>(0, 0);
  auto* zeppelin = Make<TEnemyZeppelin>(0, 0);
  auto* energy = Make<TTavaraEnergia>(0, 0);
  for (TSprite* other :
       {static_cast<TSprite*>(f15), static_cast<TSprite*>(zeppelin), static_cast<TSprite*>(energy)})
    Centre(*other, *player);
  // The expected values depend on contacts being taken in the order the sprites were made. The F15
  // takes the player from 20 to -10. The zeppelin then gets 20 - (-10) = 30, and the player falls
  // to -10 - 20 = -30.
  EXPECT_EQ(player->CheckContacts(), 3);
  EXPECT_EQ(State(f15), "E10");
  EXPECT_EQ(State(zeppelin), "E30");                  // 20 less the player's -10
  EXPECT_EQ(State(player), "E-10 A10 W1 L1 killed");  // -30, then the energy pickup's 20
  EXPECT_TRUE(energy->Killed());
}

TEST_F(Rules, TwoPlayersRammingOneZeppelinInOneFrame) {
  auto* p1 = Make<Tplayer1>(200, 200);
  auto* p2 = Make<Tplayer2>(200, 200);
  auto* zeppelin = Make<TEnemyZeppelin>(0, 0);
  Centre(*zeppelin, *p1);
  // The raised energy lets p1 survive: 40 - 20 = 20. The zeppelin falls to 20 - 40 = -20 and is
  // killed.
  p1->Energy = 40;
  p1->CheckContacts();
  EXPECT_EQ(State(p1), "E20 A10 W1 L1");
  EXPECT_EQ(State(zeppelin), "E-20 killed");
  // p2 still rams the killed zeppelin in the same frame. It gains 20 - (-20) = 40, and the
  // zeppelin falls to -20 - 20 = -40.
  p2->CheckContacts();
  EXPECT_EQ(State(p2), "E40 A10 W1 L1");
  EXPECT_EQ(State(zeppelin), "E-40 killed");
}

TEST_F(Rules, ABulletTouchingTwoAircraftDamagesBoth) {
  auto* first = Make<TEnemyZeppelin>(200, 200);
  auto* second = Make<TEnemyZeppelin>(210, 200);
  auto* bullet = Make<TAmmusKonsu>(0, 0);
  Centre(*bullet, *first);
  bullet->X = 235;  // under both airships' middles
  first->CheckContacts();
  second->CheckContacts();
  // Each airship loses 1 from its 20, even though the bullet is already killed by the first
  // contact.
  EXPECT_EQ(State(first), "E19");
  EXPECT_EQ(State(second), "E19");
  EXPECT_TRUE(bullet->Killed());
}

TEST_F(Rules, ABulletKillsAnEnemyRocketWhoseRectangleItOnlyJustReaches) {
  auto* bullet = Make<TAmmusKonsu>(100, 200);
  auto* rocket = Make<TEnemyAmmusRaketti>(104, 195);
  // A one-pixel move to the left turns no contact into one. For these two sprites the reach ends
  // between X 103 and X 104.
  EXPECT_EQ(bullet->CheckContacts(), 0);
  rocket->X = 103;
  EXPECT_EQ(bullet->CheckContacts(), 1);
  EXPECT_TRUE(bullet->Killed() && rocket->Killed());
}

TEST_F(Rules, BothPlayersTakeTheSameEnergyPickupInOneFrame) {
  // Unlike the other tests, this one uses the game's own two players and a whole Frame(), not
  // single CheckContacts calls.
  auto& p1 = *dynamic_cast<Tplayer1*>(form.Game.SpriteEngine[0]);
  auto& p2 = *dynamic_cast<Tplayer2*>(form.Game.SpriteEngine[1]);
  p1.X = 100;
  p1.Y = 300;
  p2.X = 120;
  p2.Y = 300;
  auto* energy = new TTavaraEnergia(&form.Game.SpriteEngine);
  energy->X = 125;
  energy->Y = 313;  // after its own 2-pixel fall it still lies across both planes' wings
  Frame();
  // Both players gain the pickup's 20 from their 20, although the first contact already kills it.
  EXPECT_EQ(p1.Energy, 40);
  EXPECT_EQ(p2.Energy, 40);
  EXPECT_EQ(form.Game.SpriteEngine.Count(), 2u);  // swept before it could be drawn
}

// Values the rules change wrap around as 32-bit two's complement, without
// undefined behaviour (the sanitizer build runs this too).
TEST_F(Rules, GameValuesWrapAtTheLimits) {
  auto* player = Make<Tplayer1>(200, 200);
  player->Energy = INT_MIN + 5;
  auto* rocket = Make<TEnemyAmmusRaketti>(0, 0);
  Centre(*rocket, *player);
  player->CheckContacts();
  EXPECT_EQ(player->Energy, INT_MAX - 4);  // INT_MIN + 5 - 10
  EXPECT_EQ(rocket->Energy, INT_MIN + 5);  // 10 - (INT_MIN + 5)
  engine.Sweep();

  // (INT_MAX / 50) * 100 is 4294967200 as an unsigned 32-bit product. As int32 it is -96, so the
  // weapon pickup's multiplication wraps.
  player->Weapon = 1;
  player->Ammo = INT_MAX / 50;
  auto* weapon = Make<TTavaraAse>(0, 0);
  Centre(*weapon, *player);
  player->CheckContacts();
  EXPECT_EQ(player->Ammo,
            static_cast<std::int32_t>(static_cast<std::uint32_t>(INT_MAX / 50) * 100u));
  engine.Sweep();

  player->Ammo = INT_MAX;
  player->WeaponLevel = INT_MAX;
  player->Energy = INT_MAX;
  for (TSprite* pickup : {static_cast<TSprite*>(Make<TTavaraAmmus>(0, 0)),
                          static_cast<TSprite*>(Make<TTavaraAsetaso>(0, 0)),
                          static_cast<TSprite*>(Make<TTavaraEnergia>(0, 0))})
    Centre(*pickup, *player);
  // With weapon 2 still set, the box adds 1500. INT_MAX + 1500 wraps to INT_MIN + 1499, the
  // level's INT_MAX + 1 to INT_MIN, and the energy's INT_MAX + 20 to INT_MIN + 19.
  player->CheckContacts();
  EXPECT_EQ(player->Ammo, INT_MIN + 1499);  // weapon 2: + 15 * 100
  EXPECT_EQ(player->WeaponLevel, INT_MIN);
  EXPECT_EQ(player->Energy, INT_MIN + 19);

  auto* zeppelin = Make<TEnemyZeppelin>(0, 0);
  zeppelin->Energy = INT_MIN;
  // INT_MIN - 1 wraps to INT_MAX.
  zeppelin->Hit(1);
  EXPECT_EQ(zeppelin->Energy, INT_MAX);
}

}  // namespace
