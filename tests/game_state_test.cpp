// A game is a value: two games play side by side in one process, and a game
// saved between two frames, restored and played on without drawing goes on
// exactly as it would have.
#include "game/game_state.h"

#include <gtest/gtest.h>

#include <array>
#include <cstdint>
#include <optional>
#include <sstream>
#include <string>
#include <vector>

#include "game/sprite_classes.h"
#include "game/standalone_game.h"
#include "headless_game.h"
#include "scripts/random_script.h"
#include "session/script_player.h"

namespace {

struct TScriptCase {
  const char* name;
  std::vector<TScriptEvent> events;
  int frames;
};

// The level script and the twelve property scripts.
std::vector<TScriptCase> Scripts() {
  std::vector<TScriptCase> scripts = {{"level", LevelScript(), kLevelFrames}};
  for (std::uint32_t seed = 1; seed <= kPropertyScripts; ++seed)
    scripts.push_back({"property", RandomScript(seed), kPropertyFrames});
  return scripts;
}

// The trace of the script as the runner plays it, alone in its process.
std::string RunnerTrace(const TScriptCase& script) {
  std::ostringstream trace;
  THeadlessGame game({nullptr, &trace});
  TScriptPlayer player(game.host, game.session, script.events);
  for (int frame = 0; frame < script.frames; ++frame) player.Frame();
  return trace.str();
}

TEST(GameValue, TwoGamesSteppedInTurnEachPlayAsIfAlone) {
  const TScriptCase first = {"property 3", RandomScript(3), 2500};
  const TScriptCase second = {"level", LevelScript(), 2500};
  std::ostringstream first_trace, second_trace;
  THeadlessGame a({nullptr, &first_trace});
  THeadlessGame b({nullptr, &second_trace});
  TScriptPlayer play_a(a.host, a.session, first.events);
  TScriptPlayer play_b(b.host, b.session, second.events);
  for (int frame = 0; frame < 2500; ++frame) {
    play_a.Frame();
    play_b.Frame();
  }
  EXPECT_EQ(first_trace.str(), RunnerTrace(first));
  EXPECT_EQ(second_trace.str(), RunnerTrace(second));
}

TEST(GameValue, AStateRestoredIntoAnotherGamePlaysOnAsTheOriginal) {
  const std::vector<TScriptEvent> script = RandomScript(5);
  THeadlessGame original;
  TScriptPlayer player(original.host, original.session, script);
  for (int frame = 0; frame < 3000; ++frame) player.Frame();
  TGameState state;
  original.form.Game.Save(state);
  ASSERT_GT(state.Sprites.Sprites.size(), 2u);

  // The other game has been somewhere else entirely: the whole level, no keys.
  THeadlessGame other;
  for (int frame = 0; frame < 4500; ++frame) other.Frame();
  other.form.Game.Restore(state);
  std::vector<TFrameInput> inputs;
  for (int frame = 3000; frame < 4000; ++frame) {
    player.Frame();
    if (const auto& played = original.form.LastCall().Played) inputs.push_back(*played);
  }
  for (const TFrameInput& input : inputs) other.Play(input);

  TGameState played, replayed;
  original.form.Game.Save(played);
  other.form.Game.Save(replayed);
  EXPECT_EQ(other.form.Game.Ticks(), original.form.Game.Ticks());
  EXPECT_EQ(other.form.Game.SpriteEngine.Count(), original.form.Game.SpriteEngine.Count());
  EXPECT_TRUE(replayed == played);
}

// A rollback saves into the same few states over and over: what a sprite's record
// held for the sprite before it must not stay in it, or two machines that agree on
// the game would hash it differently.
TEST(GameValue, AStateSavedOverAnotherIsTheStateSavedAfresh) {
  // Enemies, whose records hold their own values, where the other game has only
  // the planes and their rockets, which hold none.
  THeadlessGame level, other;
  TScriptPlayer play_level(level.host, level.session, LevelScript());
  for (int frame = 0; frame < 1200; ++frame) play_level.Frame();
  const TFrameInput firing = {{false, false, false, false, true},
                              {false, false, false, false, true}};
  for (int frame = 0; frame < 60; ++frame) other.Play(firing);
  TGameState reused, fresh;
  level.form.Game.Save(reused);
  other.form.Game.Save(reused);
  other.form.Game.Save(fresh);
  ASSERT_GT(fresh.Sprites.Sprites.size(), 2u);
  EXPECT_TRUE(reused == fresh);
}

// Every value of a sprite is in its class's table of fields, or it would not come back
// on a restore: a whole level saved every frame and restored into another game that
// plays on beside it stays the same game, and every class the level makes has a table.
TEST(GameValue, EveryClassTheLevelMakesHasATableThatBringsItsValuesBack) {
  THeadlessGame level;
  TScriptPlayer player(level.host, level.session, LevelScript());
  TStandaloneGame copy;
  TGameState state, copied;
  for (int frame = 0; frame < kLevelFrames; ++frame) {
    player.Frame();
    level.form.Game.Save(state);
    copy.Game.Restore(state);
    copy.Game.Save(copied);
    ASSERT_TRUE(copied == state) << "frame " << frame;
  }
}

// A class of the game's sprites missing from the table is found at once, and named.
TEST(GameValue, ASpriteOfAClassMissingFromTheTableCannotBeSaved) {
  struct TUnlisted : TImageSprite {
    using TImageSprite::TImageSprite;
  };
  TStandaloneGame game;
  new TUnlisted(&game.Game.SpriteEngine);
  TGameState state;
  try {
    game.Game.Save(state);
    FAIL() << "saved";
  } catch (const std::logic_error& error) {
    EXPECT_NE(std::string(error.what()).find("is not in the game's table of classes"),
              std::string::npos)
        << error.what();
  }
}

class Rollback : public ::testing::TestWithParam<int> {};

// After every frame call the game goes back 1 to 8 frames, plays them again
// without drawing, and goes on: the trace must not show it.
TEST_P(Rollback, GoingBackAndPlayingAgainLeavesTheTraceAsTheRunners) {
  const TScriptCase script = Scripts()[GetParam()];
  constexpr int kDeepest = 8;
  std::ostringstream trace;
  THeadlessGame game({nullptr, &trace});
  TScriptPlayer player(game.host, game.session, script.events);
  std::array<TGameState, kDeepest + 1> states;                  // after each of the last calls
  std::array<std::optional<TFrameInput>, kDeepest + 1> inputs;  // what each of them played
  for (int frame = 0; frame < script.frames; ++frame) {
    player.Frame();
    inputs[frame % states.size()] = game.form.LastCall().Played;
    game.form.Game.Save(states[frame % states.size()]);
    const int back = 1 + (frame * 7 + frame / 8) % kDeepest;
    if (frame < back) continue;
    game.form.Game.Restore(states[(frame - back) % states.size()]);
    for (int again = frame - back + 1; again <= frame; ++again)
      if (const auto& input = inputs[again % states.size()]) game.form.Game.Step(*input);
  }
  EXPECT_TRUE(trace.str() == RunnerTrace(script)) << script.name << ": the traces differ";
}

INSTANTIATE_TEST_SUITE_P(EveryScript, Rollback, ::testing::Range(0, 1 + kPropertyScripts));

}  // namespace
