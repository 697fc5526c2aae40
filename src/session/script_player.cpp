#include "session/script_player.h"

#include <utility>

#include "session/session.h"

namespace {

// Events of one frame handed to the game at a time: a frame of millions of
// events waits in the window's queue in parts, not whole. The game takes a
// frame's events one by one before its frame call, so it makes no difference.
constexpr std::size_t kEventsAtOnce = 4096;

}  // namespace

TScriptPlayer::TScriptPlayer(THeadlessHost& host, TSession& session,
                             std::vector<TScriptEvent> script)
    : host_(host), session_(session), script_(std::move(script)) {}

void TScriptPlayer::Frame() {
  Frame([this] { session_.Step(); });
}

void TScriptPlayer::Frame(const std::function<void()>& call) {
  host_.SurfaceLost = false;
  for (std::size_t posted = 0; next_ < script_.size() && script_[next_].Frame == frames_; ++next_) {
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
    if (++posted % kEventsAtOnce == 0) session_.Application().ProcessMessages();
  }
  call();
  host_.Clock += 16;  // as at 60 frames per second; the game ignores it anyway
  ++frames_;
}
