#include "replay/session_recorder.h"

#include <ostream>

#include "replay/control_keys.h"
#include "replay/input_script.h"

TSessionRecorder::TSessionRecorder(TForm1& form, std::ostream* script, std::ostream* trace)
    : form_(form), script_(script), trace_out_(trace) {
  if (trace_out_) trace_ = std::make_unique<TTraceWriter>(*trace_out_, form_);
  form_.AddInputListener(this, [this](const TFrameInput& input) { Input(input); });
  // A frame call that fails still counts as a call, as it does for the runner.
  form_.DXTimer.AddTickListener(this, [this] { FrameCallDone(); });
}

TSessionRecorder::~TSessionRecorder() {
  form_.DXTimer.RemoveTickListener(this);
  form_.RemoveInputListener(this);
  if (script_) *script_ << FormatFramesLine(calls_) << '\n' << std::flush;
}

void TSessionRecorder::Input(const TFrameInput& input) {
  if (!script_) return;
  for (const TControlKey& key : ControlKeys()) {
    const bool now = key.Held(input), before = key.Held(held_);
    if (now == before) continue;
    const auto kind = now ? TScriptEvent::EKind::Down : TScriptEvent::EKind::Up;
    *script_ << FormatScriptEvent({calls_, kind, key.Key}) << '\n';
  }
  held_ = input;
}

void TSessionRecorder::FrameCallDone() {
  if (script_ && !form_.DXDraw.LastReady())
    *script_ << FormatScriptEvent({calls_, TScriptEvent::EKind::Unready, nullptr}) << '\n';
  if (trace_) trace_->FrameDone(calls_);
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
