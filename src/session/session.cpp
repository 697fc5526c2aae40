#include "session/session.h"

TSession::TSession(std::unique_ptr<THost> host, TSessionRecording recording)
    : host_(std::move(host)), application_(*host_), form_(application_) {
  if (recording.Script || recording.Trace)
    recorder_.emplace(form_, recording.Script, recording.Trace);
  application_.Start(form_);
}

TSession::~TSession() {
  recorder_.reset();
  application_.Finish();
}

bool TSession::Step() { return application_.Step(); }
