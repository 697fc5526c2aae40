/*
 * Builds one game session: the host, the application on it and the main window, plus a recorder
 * that a timer tick listener feeds each frame call.
 */
#include "session/session.h"

TSession::TSession(std::unique_ptr<THost> host, TSessionRecording recording)
    : host_(std::move(host)), application_(*host_), Form1(application_) {
  if (recording.Script || recording.Trace) {
    recorder_.emplace(Form1.Game, recording.Script, recording.Trace);
    Form1.DXTimer.AddTickListener(this, [this] { recorder_->FrameCall(Form1.LastCall()); });
  }
  application_.Start(Form1);
}

TSession::~TSession() {
  // The listener goes before the recorder, so no tick can reach a destroyed recorder.
  Form1.DXTimer.RemoveTickListener(this);
  recorder_.reset();
  application_.Finish();
}

bool TSession::Step() { return application_.Step(); }
