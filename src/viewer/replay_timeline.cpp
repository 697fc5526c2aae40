/*
 * Plays a recording through once, without pictures, as it is loaded. Before every sixtieth frame
 * call it saves the game's state. It keeps each call's input packed into runs of equal values.
 * Played reads an input back from those runs, and WatchableTimeline turns down a recording with no
 * frame calls.
 */
#include "viewer/replay_timeline.h"

#include <algorithm>
#include <array>
#include <iterator>
#include <memory>
#include <sstream>
#include <utility>

#include "host/headless/headless_host.h"
#include "session/script_player.h"
#include "session/session.h"

namespace {

// A frame call's input in 16 bits: the ten controls, and whether it played at all.
constexpr std::uint16_t kPlayed = 1u << 15;

std::array<bool TPlaneControls::*, 5> Controls() {
  return {&TPlaneControls::Up, &TPlaneControls::Down, &TPlaneControls::Left, &TPlaneControls::Right,
          &TPlaneControls::Fire};
}

// Bits 0 to 4 hold Player1's Up, Down, Left, Right and Fire, bits 5 to 9 hold Player2's, and bit
// 15 is kPlayed. For example, a call where only Player1 fires packs to 0x8010.
std::uint16_t Pack(const TFrameInput& input) {
  std::uint16_t packed = kPlayed;
  int bit = 0;
  for (const TPlaneControls* plane : {&input.Player1, &input.Player2})
    for (const auto control : Controls()) packed |= (plane->*control ? 1u : 0u) << bit++;
  return packed;
}

TFrameInput Unpack(std::uint16_t packed) {
  TFrameInput input;
  int bit = 0;
  for (TPlaneControls* plane : {&input.Player1, &input.Player2})
    for (const auto control : Controls()) plane->*control = (packed >> bit++) & 1u;
  return input;
}

std::int64_t FramesOf(const TInputScript& script) {
  // With no frames line, the recording runs to its last event. Events at frames 3 and 9 give 10
  // calls, and no events give 0.
  if (script.Frames) return *script.Frames;
  return script.Events.empty() ? 0 : script.Events.back().Frame + 1;
}

}  // namespace

TReplayTimeline::TReplayTimeline(TInputScript script) : frames_(FramesOf(script)) {
  // A snapshot is taken at calls 0, 60, 120 and so on below frames_, which is at most frames_ / 60
  // + 1 of them.
  snapshots_.reserve(static_cast<std::size_t>(frames_ / kSnapshotEvery + 1));
  // The runner's game, fed the script's events as the runner feeds them, but each frame
  // call is the timer's without a picture: the same Ready test, the same keyboard.
  std::ostringstream errors;
  auto headless = std::make_unique<THeadlessHost>(errors);
  THeadlessHost& host = *headless;
  TSession session(std::move(headless));
  TForm1& game = session.Form();
  TScriptPlayer player(host, session, std::move(script.Events));
  for (std::int64_t frame = 0; frame < frames_; ++frame) {
    // The state is saved before the call plays, so that snapshot k is the state before call k *
    // 60, as Snapshot promises.
    if (frame % kSnapshotEvery == 0) game.Game.Save(snapshots_.emplace_back());
    player.Frame([&] {
      session.Application().ProcessMessages();
      if (!game.DXDraw.Ready()) {
        // A call stopped at the Ready test is kept as 0, without kPlayed, so Played gives none for
        // it and the game does not step.
        Keep(frame, 0);
        return;
      }
      const TFrameInput input = game.KeyboardControls();
      Keep(frame, Pack(input));
      game.Game.Step(input);
    });
  }
}

void TReplayTimeline::Keep(std::int64_t frame, std::uint16_t packed) {
  // A new run starts only where the packed value changes, so a stretch of identical calls costs
  // one entry.
  if (runs_.empty() || runs_.back().Packed != packed) runs_.push_back({frame, packed});
}

std::optional<TFrameInput> TReplayTimeline::Played(std::int64_t frame) const {
  // The run that holds `frame`: the last one starting at or before it.
  const auto after =
      std::upper_bound(runs_.begin(), runs_.end(), frame,
                       [](std::int64_t f, const TRun& run) { return f < run.First; });
  // Runs {0, A} and {50, B}: frame 49 finds the run at 50 as the first one after it, so it reads A
  // from the run before.
  const std::uint16_t packed = std::prev(after)->Packed;
  if (!(packed & kPlayed)) return std::nullopt;
  return Unpack(packed);
}

std::size_t TReplayTimeline::SnapshotBytes() const {
  // Counts the capacity of the state vector and of each state's sprite and draw-order vectors, not
  // only their sizes.
  std::size_t bytes = snapshots_.capacity() * sizeof(TGameState);
  for (const TGameState& state : snapshots_)
    bytes += state.Sprites.Sprites.capacity() * sizeof(TSpriteRecord) +
             state.Sprites.DrawOrder.capacity() * sizeof(std::uint32_t);
  return bytes;
}

TReplayTimeline WatchableTimeline(TInputScript script, const std::string& file_name) {
  TReplayTimeline timeline(std::move(script));
  if (timeline.Frames() == 0)
    throw EScriptError("'" + file_name + "': nothing to watch: no events and no '# frames N' line");
  return timeline;
}
