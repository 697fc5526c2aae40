/*
 * Turns each finished frame call into script lines and, when a trace stream is given, a trace
 * line, keeping a running call number and the controls the script last showed held. FrameCall must
 * be called once per frame call, in order. The destructor then writes the closing frames line from
 * the final count.
 */
#include "replay/session_recorder.h"

#include <ostream>

#include "replay/control_keys.h"
#include "replay/input_script.h"

TSessionRecorder::TSessionRecorder(TGame& game, std::ostream* script, std::ostream* trace)
    : script_(script), trace_out_(trace) {
  if (trace_out_) trace_ = std::make_unique<TTraceWriter>(*trace_out_, game);
}

TSessionRecorder::~TSessionRecorder() {
  if (script_) *script_ << FormatFramesLine(calls_) << '\n' << std::flush;
}

void TSessionRecorder::FrameCall(const TFrameCall& call) {
  if (script_ && call.Played) Input(*call.Played);
  if (script_ && !call.Ready)
    *script_ << FormatScriptEvent({calls_, TScriptEvent::EKind::Unready, nullptr}) << '\n';
  if (trace_) trace_->FrameDone(calls_, call);
  ++calls_;
  if (script_) script_->flush();
  if (trace_out_) trace_out_->flush();
  // A file that has failed is written no more; whoever opened it reports it.
  if (script_ && !*script_) script_ = nullptr;
  if (trace_out_ && !*trace_out_) {
    trace_.reset();
    trace_out_ = nullptr;
  }
}

void TSessionRecorder::Input(const TFrameInput& input) {
  for (const TControlKey& key : ControlKeys()) {
    // Each control is compared with what the script last recorded rather than with the raw device
    // state, so a line is written only for a press or a release.
    const bool now = key.Held(input), before = key.Held(held_);
    if (now == before) continue;
    const auto kind = now ? TScriptEvent::EKind::Down : TScriptEvent::EKind::Up;
    *script_ << FormatScriptEvent({calls_, kind, key.Key}) << '\n';
  }
  held_ = input;
}
