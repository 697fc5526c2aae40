/*
 * Drives a TRollbackGame through saved slots: each played frame leaves the state before the next
 * one in slot frame % kSlots. AddRemote and EndRemote only note the first frame whose prediction
 * proved wrong; Settle, which Advance runs first, restores that slot, plays to the present again,
 * then reports and forgets confirmed frames. Three queues hold the local controls, the other
 * plane's known controls, and what each unconfirmed frame was played with for the other plane.
 */
#include "netplay/rollback.h"

#include <algorithm>
#include <stdexcept>

TRollback::TRollback(TRollbackGame& game, TPlaneControls TFrameInput::*local, int input_delay)
    : game_(game),
      local_plane_(local),
      remote_plane_(local == &TFrameInput::Player1 ? &TFrameInput::Player2
                                                   : &TFrameInput::Player1) {
  // Both machines start with their planes' controls released for the frames of their delay.
  for (int frame = 0; frame < input_delay; ++frame) local_.Push({});
  // Slot 0 holds the starting state, so a wrong prediction on frame 0 has something to go back to.
  game_.Save(SlotBefore(0));
}

void TRollback::Advance(const TPlaneControls& local) {
  if (!CanAdvance()) throw std::logic_error("TRollback::Advance beyond the prediction");
  // Any correction is made before the new frame is played on top of it.
  Settle();
  local_.Push(local);
  const TFrameInput input = InputFor(frame_);
  played_remote_.Push(input.*remote_plane_);
  game_.Advance(input);
  ++frame_;
  game_.Save(SlotBefore(frame_));
}

void TRollback::AddRemote(std::int64_t first, std::span<const TPlaneControls> controls) {
  if (remote_ended_) return;
  const std::int64_t end =
      std::min(first + static_cast<std::int64_t>(controls.size()), local_.End() + kMaxRemoteAhead);
  // Starts at the first unknown frame and stops at a gap: if `first` lies past remote_.End(),
  // nothing is taken.
  for (std::int64_t frame = std::max(first, remote_.End()); frame < end && frame == remote_.End();
       ++frame) {
    const TPlaneControls& real = controls[static_cast<std::size_t>(frame - first)];
    remote_.Push(real);
    // Only frames already played can be wrong, and only the earliest is kept, since playing again
    // from it redoes every later one.
    if (frame < frame_ && played_remote_.At(frame) != real && first_wrong_ < 0)
      first_wrong_ = frame;
  }
}

void TRollback::EndRemote() {
  if (remote_ended_) return;
  // Frames past the last known controls were played holding them; the plane being gone, the first
  // of those with anything held is wrong.
  for (std::int64_t frame = remote_.End(); frame < frame_ && first_wrong_ < 0; ++frame)
    if (played_remote_.At(frame) != TPlaneControls{}) first_wrong_ = frame;
  remote_ended_ = true;
}

void TRollback::Settle() {
  if (first_wrong_ >= 0) {
    game_.Restore(SlotBefore(first_wrong_));
    for (std::int64_t frame = first_wrong_; frame < frame_; ++frame) {
      const TFrameInput input = InputFor(frame);
      played_remote_.At(frame) = input.*remote_plane_;
      game_.Advance(input);
      game_.Save(SlotBefore(frame + 1));
    }
    // frame_ 20 and first_wrong_ 17 add 3.
    replayed_ += frame_ - first_wrong_;
    first_wrong_ = -1;
  }
  // Frames both played and known to the other plane; once it is gone, every played frame.
  const std::int64_t confirmed = remote_ended_ ? frame_ : std::min(frame_, remote_.End());
  for (; confirmed_ < confirmed; ++confirmed_)
    if (OnConfirmed) OnConfirmed(confirmed_, InputFor(confirmed_), SlotBefore(confirmed_ + 1));
  played_remote_.ForgetBefore(confirmed_);
  // The last known controls stay: they are the prediction.
  remote_.ForgetBefore(std::min(confirmed_, remote_.End() - 1));
  // Kept until the other side has them, unless it is gone.
  local_.ForgetBefore(remote_ended_ ? confirmed_ : std::min(confirmed_, acknowledged_));
}

void TRollback::Acknowledged(std::int64_t frames) {
  acknowledged_ = std::max(acknowledged_, frames);
}

TPlaneControls TRollback::RemoteFor(std::int64_t frame) const {
  // Known controls first, then the last known held; released once the plane is gone or before
  // anything is known.
  if (remote_.Has(frame)) return remote_.At(frame);
  if (remote_ended_ || remote_.End() == 0) return {};
  return remote_.At(remote_.End() - 1);
}

TFrameInput TRollback::InputFor(std::int64_t frame) const {
  TFrameInput input;
  input.*local_plane_ = local_.At(frame);
  input.*remote_plane_ = RemoteFor(frame);
  return input;
}
