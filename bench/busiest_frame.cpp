// The frame at its busiest: the whole level, headless, with both planes firing
// the machine gun every frame while they sweep the playfield; beside it the
// floor that every frame pays anyway (clearing the back surface and presenting
// it, which headless is one copy).
#include <benchmark/benchmark.h>

#include <algorithm>
#include <chrono>
#include <memory>
#include <numeric>
#include <sstream>
#include <vector>

#include "game/form1.h"
#include "host/headless/headless_host.h"
#include "host/key_names.h"
#include "player/player1.h"
#include "player/player2.h"
#include "session/session.h"

namespace {

using Clock = std::chrono::steady_clock;

// Past the last timetable row (4400) and long enough for the last jets to leave.
constexpr int kLevelFrames = 5000;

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

// The whole game on the headless host, frames run as the message loop runs them.
class THeadlessGame {
 public:
  void Frame() { session.Step(); }
  void Key(THostEvent::EKind kind, const char* name) {
    const TKeyName* key = FindKeyName(name);
    THostEvent event;
    event.Kind = kind;
    event.Key = key->Code;
    event.KeyName = key->Name;
    host.Post(event);
  }
  // Holds `on` and lets go of `off` (a key already in that state is left alone).
  void Steer(const char* on, const char* off) {
    if (!host.Held(on)) Key(THostEvent::EKind::KeyDown, on);
    if (host.Held(off)) Key(THostEvent::EKind::KeyUp, off);
  }

  std::ostringstream errors;
  TSession session{std::make_unique<THeadlessHost>(errors)};
  THeadlessHost& host = static_cast<THeadlessHost&>(session.Host());
  TForm1& form = session.Form();
};

// Machine gun, a weapon level at which it fires every frame, and more ammunition and
// energy than the level can use up: set again before every frame, as pickups change the
// weapon and enemies ram the planes.
template <class TPlane>
void Arm(TPlane& plane) {
  plane.Weapon = 2;
  plane.WeaponLevel = 10;
  plane.Ammo = 1'000'000;
  plane.Energy = 1'000'000;
}

void BM_BusiestFrame(benchmark::State& state) {
  TFrameTimes times;
  double sprites = 0, most_sprites = 0;
  for (auto _ : state) {
    THeadlessGame game;
    auto& engine = game.form.DXSpriteEngine.Engine;
    auto* one = dynamic_cast<Tplayer1*>(engine[0]);
    auto* two = dynamic_cast<Tplayer2*>(engine[1]);
    game.Key(THostEvent::EKind::KeyDown, "X");
    game.Key(THostEvent::EKind::KeyDown, "Q");
    Clock::duration level{};
    for (int frame = 0; frame < kLevelFrames; ++frame) {
      Arm(*one);
      Arm(*two);
      // Across the playfield in 230 frames and up or down it in 220: the two planes
      // go opposite ways and between them cover all of it.
      const bool right = frame / 230 % 2 == 0, up = frame / 220 % 2 == 0;
      game.Steer(right ? "Right" : "Left", right ? "Left" : "Right");
      game.Steer(up ? "Up" : "Down", up ? "Down" : "Up");
      game.Steer(right ? "A" : "D", right ? "D" : "A");
      game.Steer(up ? "S" : "W", up ? "W" : "S");
      const Clock::time_point start = Clock::now();
      game.Frame();
      const Clock::duration took = Clock::now() - start;
      times.Add(took);
      level += took;
      sprites += static_cast<double>(engine.Count());
      most_sprites = std::max(most_sprites, static_cast<double>(engine.Count()));
    }
    state.SetIterationTime(std::chrono::duration<double>(level).count());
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
  THeadlessHost host{errors};
  TSurface back(640, 480);
  for (auto _ : state) {
    Clock::duration level{};
    for (int frame = 0; frame < kLevelFrames; ++frame) {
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
