#pragma once
// The rollback of one game that plays with another machine, as GGPO does it: the
// local plane's controls apply a few frames late (the input delay), the other plane is
// predicted to hold what it held last, and when its real controls arrive and differ,
// the game goes back to the state before the first wrong frame and plays to the
// present again without drawing. It never predicts more than kMaxPrediction frames:
// beyond that it waits. A frame is confirmed once both planes' controls for it are
// known and it has been played with them: only confirmed frames are reported.
#include <cstdint>
#include <functional>
#include <span>

#include "controls/plane_controls.h"
#include "netplay/input_queue.h"
#include "netplay/rollback_game.h"

class TRollback {
 public:
  static constexpr int kMaxPrediction = 8;
  // `local` is the plane this machine flies: &TFrameInput::Player1 or Player2.
  // The game's slots 0 to kSlots-1 are the rollback's from now on.
  static constexpr int kSlots = kMaxPrediction + 2;
  TRollback(TRollbackGame& game, TPlaneControls TFrameInput::*local, int input_delay);

  // Heard of each confirmed frame, in order: the frame, its input and the game's slot
  // that holds the state after it (until the next frame is played).
  std::function<void(std::int64_t, const TFrameInput&, int)> OnConfirmed;

  // How far past the local controls known the other plane's are taken: the other side
  // plays at most kMaxPrediction frames past them, plus its input delay; what a peer
  // claims beyond that is passed over, so that no peer can make this side keep more.
  static constexpr int kMaxRemoteAhead = 64;
  // Whether the next frame may be played: fewer than kMaxPrediction frames predicted, or
  // the other plane gone.
  bool CanAdvance() const { return remote_ended_ || frame_ - remote_.End() < kMaxPrediction; }
  // Takes the local plane's controls for the frame input_delay frames ahead and plays
  // the next frame. Only when CanAdvance.
  void Advance(const TPlaneControls& local);
  // The other plane's controls from frame `first` on; what is already known, would
  // leave a gap or lies kMaxRemoteAhead or more past the local controls known is passed
  // over.
  void AddRemote(std::int64_t first, std::span<const TPlaneControls> controls);
  // The other plane is gone: from its last known frame on it holds nothing, for good.
  void EndRemote();
  // Goes back and plays again if a prediction was wrong, then reports the frames
  // confirmed since the last call.
  void Settle();

  // The next frame to play.
  std::int64_t Frame() const { return frame_; }
  // What `frame` plays with, as far as it is known now: the other plane's predicted
  // where its controls have not arrived.
  TFrameInput InputFor(std::int64_t frame) const;
  // Frames before this one are confirmed.
  std::int64_t Confirmed() const { return confirmed_; }
  // The local controls known, and the other plane's.
  const TInputQueue& Local() const { return local_; }
  const TInputQueue& Remote() const { return remote_; }
  bool RemoteEnded() const { return remote_ended_; }
  // The other machine has the local controls of frames 0 to frames-1: once confirmed,
  // they need not be kept any more.
  void Acknowledged(std::int64_t frames);
  // Frames played again after going back, in all.
  std::int64_t Replayed() const { return replayed_; }

 private:
  TPlaneControls RemoteFor(std::int64_t frame) const;
  // The game's slot of the state before `frame`.
  static int SlotBefore(std::int64_t frame) { return static_cast<int>(frame % kSlots); }

  TRollbackGame& game_;
  TPlaneControls TFrameInput::*local_plane_;
  TPlaneControls TFrameInput::*remote_plane_;
  std::int64_t frame_ = 0, confirmed_ = 0, replayed_ = 0, acknowledged_ = 0;
  // The first frame played with a prediction that has proved wrong; none: -1.
  std::int64_t first_wrong_ = -1;
  bool remote_ended_ = false;
  TInputQueue local_, remote_;
  // What each frame from the first unconfirmed one was played with, for the other plane.
  TInputQueue played_remote_;
};
