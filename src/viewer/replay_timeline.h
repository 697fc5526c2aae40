#pragma once
// A recording made ready to watch from any frame call: as it opens it is played
// through once without pictures, keeping what the calls played and the game's state
// before every kSnapshotEvery-th call. The picture of any call is then a restore of
// the nearest state before it and at most that many frames played without pictures.
// What the calls played changes only at the recording's events, so it is kept as runs
// of calls alike: a file that claims many frame calls and holds few events costs the
// snapshots of those frame calls (the reader bounds them), not memory per call.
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
  std::int64_t Frames() const { return frames_; }
  // What frame call `frame` played; none where it stopped at the Ready test.
  std::optional<TFrameInput> Played(std::int64_t frame) const;
  // The state before frame call `snapshot * kSnapshotEvery`.
  const TGameState& Snapshot(std::int64_t snapshot) const { return snapshots_[snapshot]; }
  // The memory the snapshots take.
  std::size_t SnapshotBytes() const;
  // The runs of frame calls that played alike.
  std::size_t Runs() const { return runs_.size(); }

 private:
  // Where a run of frame calls starts, and what each of them played: the controls, and
  // whether it played at all.
  struct TRun {
    std::int64_t First = 0;
    std::uint16_t Packed = 0;
  };

  void Keep(std::int64_t frame, std::uint16_t packed);

  std::int64_t frames_ = 0;
  std::vector<TRun> runs_;  // by First, each Packed other than the one before
  std::vector<TGameState> snapshots_;
};

// The timeline of the recording read from `file_name`; throws EScriptError for one that
// has no frame call to watch.
TReplayTimeline WatchableTimeline(TInputScript script, const std::string& file_name);
