// Going back in time at the busiest moment: the size of the game's state, saving
// it and restoring one from 8 frames before, and playing those 8 frames again
// without drawing, as a rollback does. Twice: in the full-level script that the
// tests play (both planes sweeping and firing), and in the busiest game the
// frame benchmark plays (busiest_game.h: the machine gun every frame).
#include "game/game_state.h"

#include <benchmark/benchmark.h>

#include <array>
#include <chrono>
#include <vector>

#include "busiest_game.h"
#include "scripts/random_script.h"
#include "session/script_player.h"

namespace {

using Clock = std::chrono::steady_clock;
constexpr int kBack = 8;

// The full-level script, played frame by frame.
struct TLevelGame {
  void Frame(int) { player.Frame(); }

  std::ostringstream errors;
  TSession session{std::make_unique<THeadlessHost>(errors)};
  TForm1& form = session.Form();
  TScriptPlayer player{static_cast<THeadlessHost&>(session.Host()), session, LevelScript()};
};

// The busiest frame of a game, with the state 8 frames before it and the input of
// each frame since.
template <class TPlayed>
struct TBusiestMoment {
  TBusiestMoment() {
    std::vector<TFrameInput> inputs;
    std::vector<TGameState> states(kLevelFrames);
    std::size_t most = 0;
    int busiest = kBack;
    for (int frame = 0; frame < kLevelFrames; ++frame) {
      game.Frame(frame);
      if (const auto& played = game.form.LastCall().Played) inputs.push_back(*played);
      game.form.Game.Save(states[frame]);
      if (frame >= kBack && states[frame].Sprites.Sprites.size() > most) {
        most = states[frame].Sprites.Sprites.size();
        busiest = frame;
      }
    }
    now = states[busiest];
    before = states[busiest - kBack];
    for (int i = 0; i < kBack; ++i) again[i] = inputs[busiest - kBack + 1 + i];
  }

  std::size_t Bytes(const TGameState& state) const {
    return sizeof state + state.Sprites.Sprites.size() * sizeof(TSpriteRecord) +
           state.Sprites.DrawOrder.size() * sizeof(std::uint32_t);
  }

  TPlayed game;
  TGameState now, before;
  std::array<TFrameInput, kBack> again;
};

double Micros(Clock::duration d) { return std::chrono::duration<double, std::micro>(d).count(); }

template <class TPlayed>
void BM_SaveAndRestore(benchmark::State& state) {
  TBusiestMoment<TPlayed> moment;
  TGameState scratch;
  for (auto _ : state) {
    moment.game.form.Game.Restore(moment.now);
    const Clock::time_point start = Clock::now();
    moment.game.form.Game.Save(scratch);
    moment.game.form.Game.Restore(moment.before);
    state.SetIterationTime(std::chrono::duration<double>(Clock::now() - start).count());
  }
  state.counters["sprites"] = static_cast<double>(moment.now.Sprites.Sprites.size());
  state.counters["bytes"] = static_cast<double>(moment.Bytes(moment.now));
}
BENCHMARK(BM_SaveAndRestore<TLevelGame>)->UseManualTime()->Unit(benchmark::kMicrosecond);
BENCHMARK(BM_SaveAndRestore<TBusiestGame>)->UseManualTime()->Unit(benchmark::kMicrosecond);

template <class TPlayed>
void BM_SimulateEightFrames(benchmark::State& state) {
  TBusiestMoment<TPlayed> moment;
  for (auto _ : state) {
    moment.game.form.Game.Restore(moment.before);
    const Clock::time_point start = Clock::now();
    for (const TFrameInput& input : moment.again) moment.game.form.Game.Step(input);
    state.SetIterationTime(std::chrono::duration<double>(Clock::now() - start).count());
  }
  // The same frames drawn, for comparison.
  moment.game.form.Game.Restore(moment.before);
  const Clock::time_point start = Clock::now();
  for (const TFrameInput& input : moment.again) {
    moment.game.form.Game.Step(input);
    moment.game.form.Game.Draw(*moment.game.form.DXDraw.Surface());
  }
  state.counters["drawn_us"] = Micros(Clock::now() - start);
}
BENCHMARK(BM_SimulateEightFrames<TLevelGame>)->UseManualTime()->Unit(benchmark::kMicrosecond);
BENCHMARK(BM_SimulateEightFrames<TBusiestGame>)->UseManualTime()->Unit(benchmark::kMicrosecond);

}  // namespace

BENCHMARK_MAIN();
