// What the runner's trace says of each sprite.
#include "replay/trace.h"

#include <gtest/gtest.h>

#include <sstream>
#include <string>

#include "enemy/enemy_ammus.h"
#include "enemy/enemy_f15.h"
#include "enemy/enemy_f16.h"
#include "enemy/enemy_f17.h"
#include "enemy/enemy_zeppelin.h"
#include "game/sprite_class.h"
#include "game_fixture.h"
#include "pickup/pickups.h"

namespace {

using TraceTest = GameTest;

TEST_F(TraceTest, EnemiesAndPickupsCarryTheirFieldsAsTheyStartOut) {
  struct Case {
    TSpriteClass make;
    std::string object;  // from the class name on
  };
  const Case cases[] = {
      {ClassOf<TEnemyZeppelin>, R"("TEnemyZeppelin","x":0,"y":0,"z":0,"energy":20})"},
      {ClassOf<TEnemyF15>, R"("TEnemyF15","x":0,"y":0,"z":0,"energy":30,"dx":1,"fire_timer":100})"},
      {ClassOf<TEnemyF16>, R"("TEnemyF16","x":0,"y":0,"z":0,"energy":40,"dx":2,"fire_timer":60})"},
      {ClassOf<TEnemyF17>,
       R"("TEnemyF17","x":0,"y":0,"z":0,"energy":50,"dx":2,"saved_dx":2,"fire_timer":60,)"
       R"("burst_frames":0,"shot_phase":0})"},
      {ClassOf<TEnemyAmmusRaketti>, R"("TEnemyAmmusRaketti","x":0,"y":0,"z":0,"energy":10})"},
      {ClassOf<TEnemyAmmusKonsu>, R"("TEnemyAmmusKonsu","x":0,"y":0,"z":0,"energy":5})"},
      {ClassOf<TTavaraAmmus>, R"("TTavaraAmmus","x":0,"y":0,"z":0,"amount":15})"},
      {ClassOf<TTavaraAse>, R"("TTavaraAse","x":0,"y":0,"z":0})"},
      {ClassOf<TTavaraEnergia>, R"("TTavaraEnergia","x":0,"y":0,"z":0,"amount":20})"},
      {ClassOf<TTavaraAsetaso>, R"("TTavaraAsetaso","x":0,"y":0,"z":0})"},
  };
  std::ostringstream out;
  TTraceWriter trace(out, form);
  std::vector<std::string> expected;
  for (const Case& c : cases) {
    const TSprite* sprite = c.make(&Engine());
    expected.push_back(R"({"id":)" + std::to_string(sprite->Serial()) + R"(,"class":)" + c.object);
  }
  trace.FrameDone(0);
  for (const std::string& object : expected)
    EXPECT_NE(out.str().find(object), std::string::npos) << object;
}

}  // namespace
