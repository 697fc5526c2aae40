// The frame at its busiest (busiest_game.h); beside it the floor that every
// frame pays anyway (clearing the back surface and presenting it, which headless
// is one copy).
#include <benchmark/benchmark.h>

#include <algorithm>
#include <chrono>
#include <memory>
#include <numeric>
#include <sstream>
#include <vector>

#include "busiest_game.h"

namespace {

using Clock = std::chrono::steady_clock;

// Collects every frame's time, in microseconds, across all iterations. Report sorts them, so with
// 3 iterations of 5000 frames the p99 is the value at index 15000 * 99 / 100 = 14850.
struct TFrameTimes {
  std::vector<double> Micros;

  void Add(Clock::duration d) {
    Micros.push_back(std::chrono::duration<double, std::micro>(d).count());
  }
  void Report(benchmark::State& state) {
    std::sort(Micros.begin(), Micros.end());
    const double sum = std::accumulate(Micros.begin(), Micros.end(), 0.0);
    state.counters["mean_us"] = sum / Micros.size();
    state.counters["p99_us"] = Micros[Micros.size() * 99 / 100];
    state.counters["max_us"] = Micros.back();
  }
};

void BM_BusiestFrame(benchmark::State& state) {
  TFrameTimes times;
  double sprites = 0, most_sprites = 0;
  for (auto _ : state) {
    // A fresh game each iteration, so every iteration plays the level from its first frame.
    // Building the game falls outside the timed spans.
    TBusiestGame game;
    const TSpriteEngine& engine = game.form.Game.SpriteEngine;
    Clock::duration level{};
    for (int frame = 0; frame < kBusiestFrames; ++frame) {
      const Clock::time_point start = Clock::now();
      game.Frame(frame);
      const Clock::duration took = Clock::now() - start;
      times.Add(took);
      level += took;
      // Summed over all iterations, then divided by the count of frame times, to give the mean
      // sprite count per frame.
      sprites += static_cast<double>(engine.Count());
      most_sprites = std::max(most_sprites, static_cast<double>(engine.Count()));
    }
    // Only the frames' own time counts, because of UseManualTime: the game's setup and the sprite
    // counting are left out.
    state.SetIterationTime(std::chrono::duration<double>(level).count());
    // Any error the headless host counted fails the run, reporting the collected text.
    if (game.host.Errors() != 0) state.SkipWithError(game.errors.str().c_str());
  }
  times.Report(state);
  state.counters["sprites_mean"] = sprites / times.Micros.size();
  state.counters["sprites_max"] = most_sprites;
}
BENCHMARK(BM_BusiestFrame)->UseManualTime()->Iterations(3)->Unit(benchmark::kMillisecond);

void BM_Floor(benchmark::State& state) {
  TFrameTimes times;
  std::ostringstream errors;
  // One host and one 640x480 surface serve all iterations; only the fill and the present are
  // timed.
  THeadlessHost host{errors};
  TSurface back(640, 480);
  for (auto _ : state) {
    Clock::duration level{};
    for (int frame = 0; frame < kBusiestFrames; ++frame) {
      const Clock::time_point start = Clock::now();
      back.Fill(0);
      host.Present(back);
      const Clock::duration took = Clock::now() - start;
      times.Add(took);
      level += took;
    }
    state.SetIterationTime(std::chrono::duration<double>(level).count());
  }
  times.Report(state);
}
BENCHMARK(BM_Floor)->UseManualTime()->Iterations(3)->Unit(benchmark::kMillisecond);

}  // namespace

BENCHMARK_MAIN();
