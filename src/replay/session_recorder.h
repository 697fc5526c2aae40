#pragma once
// Records a game as it is played in the window, so that the runner can play
// it again: every key event the game handles, as input-script lines numbered
// by frame call (the calls of the frame timer made before the event), an
// `unready` line for each call that stopped at the Ready test, and, if asked,
// the trace of every call. Both files are flushed after every call, so a
// session that ends in a crash keeps everything up to it; a file whose write
// fails is written no more.
#include <cstdint>
#include <iosfwd>
#include <memory>

#include "game/form1.h"
#include "replay/trace.h"

class TSessionRecorder {
 public:
  // Either stream may be null; recording starts now and ends with the recorder.
  TSessionRecorder(TForm1& form, std::ostream* script, std::ostream* trace);
  ~TSessionRecorder();
  TSessionRecorder(const TSessionRecorder&) = delete;
  TSessionRecorder& operator=(const TSessionRecorder&) = delete;

 private:
  void Event(const THostEvent& event);
  void FrameCallDone();

  TForm1& form_;
  std::ostream* script_;
  std::ostream* trace_out_;
  std::unique_ptr<TTraceWriter> trace_;
  std::int64_t calls_ = 0;
};
