#pragma once
// A recording made ready to watch from any frame call: as it opens it is played
// through once without pictures, keeping what each call played and the game's state
// before every kSnapshotEvery-th call. The picture of any call is then a restore of
// the nearest state before it and at most that many frames played without pictures.
#include <cstddef>
#include <cstdint>
#include <optional>
#include <string>
#include <vector>

#include "controls/plane_controls.h"
#include "game/game_state.h"
#include "replay/input_script.h"

class TReplayTimeline {
 public:
  // One second of the game between two snapshots: a seek plays at most this many
  // frames without pictures, about 0.4 ms at the busiest (docs/performance.md).
  static constexpr std::int64_t kSnapshotEvery = 60;

  explicit TReplayTimeline(TInputScript script);

  // The frame calls of the recording: as many as its "# frames N" says, else up to its
  // last event.
  std::int64_t Frames() const { return static_cast<std::int64_t>(inputs_.size()); }
  // What frame call `frame` played; none where it stopped at the Ready test.
  std::optional<TFrameInput> Played(std::int64_t frame) const;
  // The state before frame call `snapshot * kSnapshotEvery`.
  const TGameState& Snapshot(std::int64_t snapshot) const { return snapshots_[snapshot]; }
  // The memory the snapshots take.
  std::size_t SnapshotBytes() const;

 private:
  std::vector<std::uint16_t> inputs_;  // per frame call: the controls, and whether it played
  std::vector<TGameState> snapshots_;
};

// The timeline of the recording read from `file_name`; throws EScriptError for one that
// has no frame call to watch.
TReplayTimeline WatchableTimeline(TInputScript script, const std::string& file_name);
