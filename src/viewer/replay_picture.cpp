/*
 * Draws a game of its own, without a display, at any frame call. Show picks the last call that
 * played, PlayTo brings the state up to it, and next_ lets the next call play straight on without
 * a restore.
 */
#include "viewer/replay_picture.h"

#include "host/headless/headless_host.h"

TReplayPicture::TReplayPicture(const TReplayTimeline& timeline)
    : timeline_(timeline), session_(std::make_unique<THeadlessHost>(errors_)) {}

const TSurface& TReplayPicture::Show(std::int64_t frame) {
  TForm1& game = session_.Form();
  std::int64_t drawn = frame;
  while (drawn >= 0 && !timeline_.Played(drawn)) --drawn;
  if (drawn < 0) {
    game.DXDraw.Surface()->Fill(0);
    return Shown();
  }
  PlayTo(drawn);
  game.Game.Step(*timeline_.Played(drawn));
  game.Game.Draw(*game.DXDraw.Surface());
  next_ = drawn + 1;
  return Shown();
}

void TReplayPicture::PlayTo(std::int64_t frame) {
  TForm1& game = session_.Form();
  const std::int64_t snapshot = frame / TReplayTimeline::kSnapshotEvery;
  const std::int64_t from = snapshot * TReplayTimeline::kSnapshotEvery;
  // Frame 130 uses snapshot 2, which starts at 120: a game at 125 plays on five calls, while one
  // at 131 or at 100 is restored to 120 first.
  if (next_ < from || next_ > frame) {
    game.Game.Restore(timeline_.Snapshot(snapshot));
    next_ = from;
  }
  for (; next_ < frame; ++next_)
    if (const auto input = timeline_.Played(next_)) game.Game.Step(*input);
}
