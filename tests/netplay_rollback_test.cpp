// The rollback alone, on one game: it predicts at most eight frames, and once the other
// plane's real controls come, the game is where a game played with them all along is.
#include <gtest/gtest.h>

#include <optional>
#include <vector>

#include "headless_game.h"
#include "netgame/game_slots.h"
#include "netplay/rollback.h"

namespace {

constexpr TPlaneControls kUpFire{true, false, false, false, true};
constexpr TPlaneControls kRight{false, false, false, true, false};

TEST(NetplayRollback, PredictsAtMostEightFramesThenPlaysAgainWithTheRealControls) {
  THeadlessGame game;
  TGameSlots slots(game.form.Game);
  TRollback rollback(slots, &TFrameInput::Player1, 2);
  std::vector<std::int64_t> confirmed;
  rollback.OnConfirmed = [&](std::int64_t frame, const TFrameInput&, int) {
    confirmed.push_back(frame);
  };
  while (rollback.CanAdvance()) rollback.Advance(kUpFire);
  EXPECT_EQ(rollback.Frame(), TRollback::kMaxPrediction) << "nothing heard of the other plane";

  // The other plane turned right from frame 3 on: frames 3 to 7 were predicted wrong.
  const std::vector<TPlaneControls> remote = {{}, {}, {}, kRight, kRight, kRight};
  rollback.AddRemote(0, remote);
  rollback.Settle();
  EXPECT_EQ(rollback.Replayed(), TRollback::kMaxPrediction - 3);
  EXPECT_EQ(confirmed, (std::vector<std::int64_t>{0, 1, 2, 3, 4, 5}));
  while (rollback.CanAdvance()) rollback.Advance(kUpFire);
  EXPECT_EQ(rollback.Frame(), 6 + TRollback::kMaxPrediction);

  // The same frames played straight: the local plane's first two frames released (the
  // delay), the other plane as it really was and, past what is known, as predicted.
  THeadlessGame straight;
  for (std::int64_t frame = 0; frame < rollback.Frame(); ++frame) {
    const TPlaneControls local = frame < 2 ? TPlaneControls{} : kUpFire;
    const TPlaneControls other = frame < 3 ? TPlaneControls{} : kRight;
    straight.Play({local, other});
  }
  TGameState rolled, played;
  game.form.Game.Save(rolled);
  straight.form.Game.Save(played);
  EXPECT_TRUE(rolled == played);
}

}  // namespace

// The other plane's controls come a few frames late for a whole game of both planes
// turning and one firing in taps: every state the rollback confirms is that of a game
// played with the real controls all along, field for field, as the desync check hashes
// it (a state saved where another sprite's was once kept the other's values).
TEST(NetplayRollback, EveryConfirmedStateIsTheStateOfTheGamePlayedStraight) {
  constexpr int kFrames = 1200, kLate = 6;
  std::vector<TPlaneControls> local, remote;
  for (int frame = 0; frame < kFrames; ++frame) {
    const int course = frame / 20 % 4;
    local.push_back({course == 1, course == 3, course == 0, course == 2, false});
    remote.push_back({course == 3, course == 1, course == 2, course == 0, frame % 3 == 0});
  }
  THeadlessGame game, straight;
  TGameSlots slots(game.form.Game);
  TRollback rollback(slots, &TFrameInput::Player1, 2);
  std::int64_t confirmed = 0;
  std::optional<std::int64_t> first_different;
  rollback.OnConfirmed = [&](std::int64_t frame, const TFrameInput& input, int slot) {
    straight.Play(input);
    TGameState expected;
    straight.form.Game.Save(expected);
    if (!(slots.State(slot) == expected) && !first_different) first_different = frame;
    confirmed = frame + 1;
  };
  for (int frame = 0; frame < kFrames; ++frame) {
    if (rollback.CanAdvance()) rollback.Advance(local[frame]);
    if (frame >= kLate) rollback.AddRemote(frame - kLate, {&remote[frame - kLate], 1});
    rollback.Settle();
  }
  EXPECT_FALSE(first_different) << "the confirmed state differs first at frame "
                                << *first_different;
  EXPECT_GT(rollback.Replayed(), 0);
  EXPECT_GT(confirmed, kFrames - 2 * kLate);
}
