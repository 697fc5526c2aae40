#include "session/session.h"

TSession::TSession(std::unique_ptr<THost> host, TSessionRecording recording)
    : host_(std::move(host)), application_(*host_), Form1(application_) {
  if (recording.Script || recording.Trace)
    recorder_.emplace(Form1, recording.Script, recording.Trace);
  application_.Start(Form1);
}

TSession::~TSession() {
  recorder_.reset();
  application_.Finish();
}

bool TSession::Step() { return application_.Step(); }
