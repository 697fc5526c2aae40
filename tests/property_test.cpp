// Random games: seeded random input scripts, played the runner's way through
// the whole level and beyond, with what must always hold checked after every
// frame call. A failure names the seed and the frame call; RandomScript(seed)
// gives the script again.
#include <gtest/gtest.h>

#include <algorithm>
#include <cmath>
#include <cstdint>
#include <random>
#include <set>
#include <string>
#include <vector>

#include "game/sprite_classes.h"
#include "headless_game.h"
#include "player/player1.h"
#include "player/player2.h"
#include "replay/input_script.h"
#include "replay/key_names.h"
#include "scripts/random_script.h"
#include "session/script_player.h"

namespace {

// Every class of the game's sprites; no other can be in the engine.
const std::set<std::string> kClasses = {
    "Tplayer1",     "Tplayer2",   "TAmmusRaketti",  "TAmmusKonsu",        "TEnemyZeppelin",
    "TEnemyF15",    "TEnemyF16",  "TEnemyF17",      "TEnemyAmmusRaketti", "TEnemyAmmusKonsu",
    "TTavaraAmmus", "TTavaraAse", "TTavaraEnergia", "TTavaraAsetaso"};

template <class TPlane>
std::string PlaneBroken(const TPlane& plane, std::uint64_t serial) {
  if (plane.Serial() != serial) return ClassName(plane) + " created again";
  const std::string at = " at (" + std::to_string(plane.X) + ", " + std::to_string(plane.Y) + ")";
  if (plane.X < 0 || plane.X > 460 || plane.Y < 0 || plane.Y > 440)
    return ClassName(plane) + " outside the playfield" + at;
  // Steps of 2 from an even start, clamped to even edges.
  if (std::fmod(plane.X, 2) != 0 || std::fmod(plane.Y, 2) != 0)
    return ClassName(plane) + " off the even grid" + at;
  return {};
}

// What is wrong with the game after a frame call; empty when nothing is.
std::string Broken(THeadlessGame& game) {
  if (game.host.Errors() != 0) return "an error: " + game.errors.str();
  const TForm1& form = game.form;
  if (form.Game.NextEnemy() < 0 || form.Game.NextEnemy() > 42)
    return "NextEnemy " + std::to_string(form.Game.NextEnemy());
  if (form.Game.NextPickup() < 0 || form.Game.NextPickup() > 16)
    return "NextPickup " + std::to_string(form.Game.NextPickup());
  const TSpriteEngine& engine = game.form.Game.SpriteEngine;
  if (engine.Count() >= 2000) return std::to_string(engine.Count()) + " sprites";
  for (std::size_t i = 0; i < engine.Count(); ++i) {
    const TSprite& sprite = *engine[i];
    if (!kClasses.contains(ClassName(sprite))) return "a sprite of class " + ClassName(sprite);
    std::string broken;
    if (const auto* p1 = dynamic_cast<const Tplayer1*>(&sprite)) broken = PlaneBroken(*p1, 0);
    if (const auto* p2 = dynamic_cast<const Tplayer2*>(&sprite)) broken = PlaneBroken(*p2, 1);
    if (!broken.empty()) return broken;
  }
  return {};
}

class RandomGame : public ::testing::TestWithParam<std::uint32_t> {};

TEST_P(RandomGame, KeepsItsInvariantsInEveryFrame) {
  THeadlessGame game;
  TScriptPlayer player(game.host, game.session, RandomScript(GetParam()));
  for (int frame = 0; frame < kPropertyFrames; ++frame) {
    player.Frame();
    const std::string broken = Broken(game);
    ASSERT_EQ(broken, "") << "seed " << GetParam() << ", after frame call " << frame;
  }
}

INSTANTIATE_TEST_SUITE_P(Seeds, RandomGame,
                         ::testing::Range<std::uint32_t>(1, 1 + kPropertyScripts));

}  // namespace
