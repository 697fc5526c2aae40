#pragma once
// The seam through which each frame call of the window gets its frame: the keyboard by
// default, or whoever else plays the window's game (the other machine, a recording, a
// live game watched). The window keeps its clock and its picture; a source only says
// what each call plays.
#include <optional>

#include "controls/plane_controls.h"

class TGame;

class TFrameSource {
 public:
  virtual ~TFrameSource() = default;
  // Plays the frame of this call on `game`, or none: the input it played. `ready` says
  // whether the window can show a picture in this call.
  virtual std::optional<TFrameInput> PlayFrame(TGame& game, bool ready) = 0;
};

// What one frame call of the window did: whether it passed the Ready test, and the input
// of the frame it played, if it played one.
struct TFrameCall {
  bool Ready = false;
  std::optional<TFrameInput> Played;
};
