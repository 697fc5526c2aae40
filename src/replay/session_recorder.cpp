#include "replay/session_recorder.h"

#include <ostream>

#include "host/key_names.h"
#include "replay/input_script.h"

TSessionRecorder::TSessionRecorder(TForm1& form, std::ostream* script, std::ostream* trace)
    : form_(form), script_(script), trace_out_(trace), game_frame_(form.DXTimer.OnTimer) {
  if (trace_out_) trace_ = std::make_unique<TTraceWriter>(*trace_out_, form_);
  form_.Application.OnMessage = [this](const THostEvent& event) { Event(event); };
  form_.DXTimer.OnTimer = [this](TDXTimer& sender, std::int32_t lag) {
    // A frame that fails still counts as a call, as it does for the runner.
    try {
      game_frame_(sender, lag);
    } catch (...) {
      FrameCallDone();
      throw;
    }
    FrameCallDone();
  };
}

TSessionRecorder::~TSessionRecorder() {
  form_.DXTimer.OnTimer = game_frame_;
  form_.Application.OnMessage = nullptr;
}

void TSessionRecorder::Event(const THostEvent& event) {
  using K = THostEvent::EKind;
  if (!script_ || (event.Kind != K::KeyDown && event.Kind != K::KeyUp)) return;
  // A script names keys by position; a key without a name there cannot be replayed.
  const TKeyName* key = FindKeyName(event.KeyName);
  if (!key) return;
  const auto kind = event.Kind == K::KeyDown ? TScriptEvent::EKind::Down : TScriptEvent::EKind::Up;
  *script_ << FormatScriptEvent({calls_, kind, key}) << '\n';
}

void TSessionRecorder::FrameCallDone() {
  if (script_ && !form_.DXDraw.LastReady())
    *script_ << FormatScriptEvent({calls_, TScriptEvent::EKind::Unready, nullptr}) << '\n';
  if (trace_) trace_->FrameDone(calls_);
  ++calls_;
  if (script_) script_->flush();
  if (trace_out_) trace_out_->flush();
}
