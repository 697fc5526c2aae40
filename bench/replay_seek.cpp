// Watching a long recording: opening it (played through once without pictures), a
// seek to the start, the middle and the end of 30 minutes of the game (108,000 frame
// calls), each to the frame call farthest from a snapshot, and a tick of the window at
// 1x and at 8x. The snapshots' memory per hour of the game is a counter.
#include <benchmark/benchmark.h>

#include <cstdint>
#include <vector>

#include "scripts/random_script.h"
#include "viewer/replay_picture.h"
#include "viewer/replay_timeline.h"

namespace {

constexpr std::int64_t kFrames = 108000;  // 30 minutes at 60 frame calls a second

// The property scripts one after another: keys held, tapped and mashed, and frame calls
// that are not Ready, for 30 minutes; the level's enemies come in its first 80 seconds.
TInputScript LongRecording() {
  TInputScript script;
  for (std::int64_t part = 0; part * kPropertyFrames < kFrames; ++part) {
    for (TScriptEvent event :
         RandomScript(static_cast<std::uint32_t>(part % kPropertyScripts) + 1)) {
      event.Frame += part * kPropertyFrames;
      if (event.Frame < kFrames) script.Events.push_back(event);
    }
  }
  script.Frames = kFrames;
  return script;
}

const TReplayTimeline& Timeline() {
  static const TReplayTimeline timeline(LongRecording());
  return timeline;
}

void BM_Open(benchmark::State& state) {
  const TInputScript script = LongRecording();
  for (auto _ : state) benchmark::DoNotOptimize(TReplayTimeline(script).Frames());
  const double hours = kFrames / (60.0 * 3600.0);
  state.counters["snapshot_MB_per_hour"] = Timeline().SnapshotBytes() / hours / 1e6;
}
BENCHMARK(BM_Open)->Unit(benchmark::kMillisecond)->Iterations(3);

// A seek to `target` from the other end of the recording: a snapshot restored and the
// most frames there can be after it played without pictures, then the picture.
void BM_Seek(benchmark::State& state) {
  const std::int64_t target = state.range(0);
  TReplayPicture picture(Timeline());
  for (auto _ : state) {
    state.PauseTiming();
    picture.Show(target < kFrames / 2 ? kFrames - 1 : 0);
    state.ResumeTiming();
    benchmark::DoNotOptimize(picture.Show(target));
  }
}
// The start, the busiest moment of the level, the middle and the end, each the last
// frame call before a snapshot.
BENCHMARK(BM_Seek)
    ->Arg(59)
    ->Arg(2519)
    ->Arg(kFrames / 2 + 59)
    ->Arg(kFrames - 1)
    ->Unit(benchmark::kMillisecond);

// A tick of the window playing at `speed` times: the frame calls in between played
// without pictures, the last drawn.
void BM_Tick(benchmark::State& state) {
  const std::int64_t speed = state.range(0);
  TReplayPicture picture(Timeline());
  std::int64_t frame = 0;
  for (auto _ : state) {
    frame = (frame + speed) % 6000;  // the level and a little after it, over and over
    benchmark::DoNotOptimize(picture.Show(frame));
  }
}
BENCHMARK(BM_Tick)->Arg(1)->Arg(8)->Unit(benchmark::kMicrosecond);

}  // namespace

BENCHMARK_MAIN();
