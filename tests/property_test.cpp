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

#include "headless_game.h"
#include "host/key_names.h"
#include "player/player1.h"
#include "player/player2.h"
#include "replay/input_script.h"
#include "replay/script_player.h"
#include "replay/trace.h"

namespace {

constexpr int kScripts = 12;
constexpr int kFrames = 6000;  // the last enemies enter in the frame with Ticks = 4400

// The keys the players use; every other key name is drawn too, less often.
const std::vector<std::string> kPlayerKeys = {
    "Up",  "Down", "Left", "Right",  "K",       "J", "H", "L", "KP8", "KP2",
    "KP4", "KP6",  "X",    "Return", "KPEnter", "W", "S", "A", "D",   "Q"};

// Long holds, bursts of rapid presses and releases, single events of any key
// (a press of a held key is a repeat) and runs of frames that are not Ready.
std::vector<TScriptEvent> RandomScript(std::uint32_t seed) {
  std::mt19937 random(seed);
  auto below = [&](std::uint32_t n) { return static_cast<std::int64_t>(random() % n); };
  const auto names = KeyNames();
  auto any_key = [&] {
    return below(2) ? FindKeyName(kPlayerKeys[below(kPlayerKeys.size())])
                    : &names[below(names.size())];
  };
  using K = TScriptEvent::EKind;
  std::vector<TScriptEvent> events;
  for (std::int64_t frame = 0; frame < kFrames; ++frame) {
    const std::int64_t roll = below(1000);
    if (roll < 8) {
      const TKeyName* key = any_key();
      events.push_back({frame, K::Down, key});
      events.push_back({frame + 50 + below(1000), K::Up, key});
    } else if (roll < 12) {
      const TKeyName* key = any_key();
      const std::int64_t toggles = 4 + below(30);
      for (std::int64_t i = 0, at = frame; i < toggles; ++i, at += 1 + below(3))
        events.push_back({at, i % 2 ? K::Up : K::Down, key});
    } else if (roll < 40) {
      events.push_back({frame, below(2) ? K::Up : K::Down, any_key()});
    } else if (roll < 44) {
      const std::int64_t run = 1 + below(5);
      for (std::int64_t i = 0; i < run; ++i) events.push_back({frame + i, K::Unready});
    }
  }
  std::stable_sort(events.begin(), events.end(),
                   [](const TScriptEvent& a, const TScriptEvent& b) { return a.Frame < b.Frame; });
  return events;
}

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
  if (form.NextEnemy() < 0 || form.NextEnemy() > 42)
    return "NextEnemy " + std::to_string(form.NextEnemy());
  if (form.NextPickup() < 0 || form.NextPickup() > 16)
    return "NextPickup " + std::to_string(form.NextPickup());
  const TSpriteEngine& engine = game.form.DXSpriteEngine.Engine;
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
  TScriptPlayer player(game.host, game.application, game.form, RandomScript(GetParam()));
  for (int frame = 0; frame < kFrames; ++frame) {
    player.Frame();
    const std::string broken = Broken(game);
    ASSERT_EQ(broken, "") << "seed " << GetParam() << ", after frame call " << frame;
  }
}

INSTANTIATE_TEST_SUITE_P(Seeds, RandomGame, ::testing::Range<std::uint32_t>(1, 1 + kScripts));

}  // namespace
