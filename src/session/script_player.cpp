#include "session/script_player.h"

#include <utility>

#include "session/session.h"

TScriptPlayer::TScriptPlayer(THeadlessHost& host, TSession& session,
                             std::vector<TScriptEvent> script)
    : host_(host), session_(session), script_(std::move(script)) {}

void TScriptPlayer::Frame() {
  host_.SurfaceLost = false;
  for (; next_ < script_.size() && script_[next_].Frame == frames_; ++next_) {
    const TScriptEvent& event = script_[next_];
    switch (event.Kind) {
      case TScriptEvent::EKind::Unready: host_.SurfaceLost = true; break;
      case TScriptEvent::EKind::Down:
        host_.PostKey(THostEvent::EKind::KeyDown, event.Key->Code, KeyPosition(*event.Key));
        break;
      case TScriptEvent::EKind::Up:
        host_.PostKey(THostEvent::EKind::KeyUp, event.Key->Code, KeyPosition(*event.Key));
        break;
    }
  }
  session_.Step();
  host_.Clock += 16;  // as at 60 frames per second; the game ignores it anyway
  ++frames_;
}
