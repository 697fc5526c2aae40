/*
 * Builds the host, the application and the replay's window in member order, which the initializers
 * need, and starts the window.
 */
#include "viewer/replay_session.h"

TReplaySession::TReplaySession(std::unique_ptr<THost> host, const TReplayTimeline& timeline)
    : host_(std::move(host)), application_(*host_), form_(application_, timeline) {
  application_.Start(form_);
}

TReplaySession::~TReplaySession() { application_.Finish(); }
