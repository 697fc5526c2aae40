// What the runner's trace says of each sprite, and how it writes numbers.
#include "replay/trace.h"

#include <gtest/gtest.h>

#include <bit>
#include <charconv>
#include <cmath>
#include <cstdint>
#include <random>
#include <sstream>
#include <string>

#include "enemy/enemy_ammus.h"
#include "enemy/enemy_f15.h"
#include "enemy/enemy_f16.h"
#include "enemy/enemy_f17.h"
#include "enemy/enemy_zeppelin.h"
#include "game_fixture.h"
#include "pickup/pickups.h"
#include "replay/shortest_number.h"
#include "sprites/sprite_class.h"

namespace {

using TraceTest = GameTest;

TEST_F(TraceTest, EnemiesAndPickupsCarryTheirFieldsAsTheyStartOut) {
  struct Case {
    TSpriteClass make;
    std::string object;  // from the class name on
  };
  // Each object is the text from the class name on; the id prefix is added once the sprite exists.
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
  TTraceWriter trace(out, form.Game);
  std::vector<std::string> expected;
  for (const Case& c : cases) {
    const TSprite* sprite = c.make(&Engine());
    // The serial depends on the order in which sprites are made, so the expected text is built
    // from each created sprite rather than written out.
    expected.push_back(R"({"id":)" + std::to_string(sprite->Serial()) + R"(,"class":)" + c.object);
  }
  // After one finished frame, the trace must hold each sprite's object exactly as built above.
  trace.FrameDone(0, {true, TFrameInput{}});
  for (const std::string& object : expected)
    EXPECT_NE(out.str().find(object), std::string::npos) << object;
}

}  // namespace

// Every C++ library must write the same numbers: the shortest text that reads back as
// the same double, plain or scientific as std::to_chars chooses.
TEST(TraceNumbers, ShortestTextThatReadsBackLikeToChars) {
  const struct {
    double value;
    const char* text;
  } cases[] = {{0, "0"},
               {-0.0, "-0"},
               {100, "100"},
               {-80, "-80"},
               {12.5, "12.5"},
               {0.1, "0.1"},
               {1.0 / 3, "0.3333333333333333"},
               {1e20, "1e+20"},
               {123456, "123456"},
               {1e-5, "1e-05"},
               {0.001, "0.001"},
               {1.5e-7, "1.5e-07"},
               {5e-324, "5e-324"},
               {1.7976931348623157e308, "1.7976931348623157e+308"}};
  // The fixed cases cover signed zero, the switch between plain and scientific notation, the
  // smallest subnormal and the largest finite double.
  for (const auto& c : cases) EXPECT_EQ(ShortestNumber(c.value), c.text) << c.value;

  // A fixed seed makes every run test the same 20000 values.
  std::mt19937_64 random(7);
  for (int i = 0; i < 20000; ++i) {
    // Bit patterns of every magnitude, and positions as the game makes them.
    const std::uint64_t bits = random();
    double value = std::bit_cast<double>(bits);
    // Infinities and NaNs are skipped.
    if (!std::isfinite(value)) continue;
    // Odd rounds use multiples of 1/8 from -12500 to 12499.875: for example, bits % 200000 =
    // 100004 gives 4 / 8 = 0.5.
    if (i % 2) value = static_cast<double>(static_cast<std::int64_t>(bits % 200000) - 100000) / 8;
    char expected[64];
    // `std::to_chars` without a format writes the shortest text that reads back as the same
    // double; 64 characters is more than any double needs.
    const auto end = std::to_chars(expected, expected + sizeof expected, value).ptr;
    // The raw bits are printed so that a failing value can be made again.
    ASSERT_EQ(ShortestNumber(value), std::string(expected, end)) << bits;
  }
}
