#pragma once
// The trace: one JSON line per frame call with the window's counters, every
// sprite and its fields, what was drawn and the texts printed.
#include <cstdint>
#include <iosfwd>
#include <string>
#include <vector>

#include "game/frame_source.h"
#include "pixels/surface.h"

class TGame;
class TSprite;

class TTraceWriter {
 public:
  // Listens to what `game` draws from now on.
  TTraceWriter(std::ostream& out, TGame& game);
  ~TTraceWriter();
  TTraceWriter(const TTraceWriter&) = delete;
  TTraceWriter& operator=(const TTraceWriter&) = delete;

  // Writes the line of the frame call that has just returned, having done `call`.
  void FrameDone(std::int64_t frame, const TFrameCall& call);

 private:
  std::ostream& out_;
  TGame& game_;
  std::vector<const TSprite*> drawn_;
};
