#pragma once
// Records a game as it is played, so that the runner can play it again. It is told of
// every frame call after the call, in the one currency of input: a change of a plane's
// controls becomes a press or a release of that control's key in the script, numbered
// by frame call, whichever device made it; a call that stopped at the Ready test becomes
// an `unready` line; a comment line "# frames N" ends it, so that the runner knows how
// long to play it. If asked, it writes the trace of every call too. Both files are
// flushed after every call, so a session that ends in a crash keeps everything up to
// it; a file whose write fails is written no more.
#include <cstdint>
#include <iosfwd>
#include <memory>

#include "game/frame_source.h"
#include "game/game.h"
#include "replay/trace.h"

class TSessionRecorder {
 public:
  // Either stream may be null; recording starts now and ends with the recorder.
  TSessionRecorder(TGame& game, std::ostream* script, std::ostream* trace);
  ~TSessionRecorder();
  TSessionRecorder(const TSessionRecorder&) = delete;
  TSessionRecorder& operator=(const TSessionRecorder&) = delete;

  // The frame call that has just returned, having done `call` (a call that failed
  // still counts, as it does for the runner).
  void FrameCall(const TFrameCall& call);

 private:
  void Input(const TFrameInput& input);

  std::ostream* script_;
  std::ostream* trace_out_;
  std::unique_ptr<TTraceWriter> trace_;
  std::int64_t calls_ = 0;
  // What the script has the players hold so far.
  TFrameInput held_;
};
