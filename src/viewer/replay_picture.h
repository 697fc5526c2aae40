#pragma once
// The game a replay shows: a game of its own, without a display, put at any frame
// call of the recording and drawn there. Playing on from the frame it shows costs one
// frame; anywhere else, a snapshot and at most a second of frames without pictures.
#include <cstdint>
#include <memory>
#include <sstream>

#include "pixels/surface.h"
#include "session/session.h"
#include "viewer/replay_timeline.h"

class TReplayPicture {
 public:
  explicit TReplayPicture(const TReplayTimeline& timeline);

  // The picture of frame call `frame`, as the runner has it after that call: that of
  // the last call up to it that played (calls stopped at the Ready test draw nothing),
  // black before the first.
  const TSurface& Show(std::int64_t frame);
  // The picture Show gave last.
  const TSurface& Shown() { return *session_.Form().DXDraw.Surface(); }

 private:
  // Puts the game before frame call `frame`, from where it is when that is on the way.
  void PlayTo(std::int64_t frame);

  const TReplayTimeline& timeline_;
  std::ostringstream errors_;
  TSession session_;
  // The frame call the game's state is before: the one it would play next.
  std::int64_t next_ = 0;
};
