#pragma once
// Netplay in the page: the game's netplay over the page's session, its datagrams carried
// by page.js (over WebRTC, or relayed by the meeting server), at 60 frames a second
// whatever the display's refresh.
#include <cstddef>
#include <cstdint>
#include <iosfwd>
#include <memory>
#include <string>

#include "netgame/netplay_game.h"
#include "netplay/frame_pace.h"
#include "session/session.h"

class TPageTransport;

class TPageNetplay {
 public:
  // Plays `session` as the host (or the joiner) of the session `normal_code`, recording
  // the confirmed frames into `script`.
  TPageNetplay(TSession& session, bool host, const std::string& normal_code, std::ostream& script);
  // Says goodbye, and completes the recording.
  ~TPageNetplay();
  TPageNetplay(const TPageNetplay&) = delete;
  TPageNetplay& operator=(const TPageNetplay&) = delete;

  // The frames due by now, each a step of the session; false once the session cannot go on
  // (the window closed, refused, or the games differ).
  bool Step(double now_ms);
  // One datagram from the other side, as page.js received it.
  void Arrived(const std::uint8_t* bytes, std::size_t size);

  std::int64_t ConfirmedFrames() const { return game_->ConfirmedFrames(); }
  const std::string& Problem() const { return game_->Problem(); }

 private:
  TSession& session_;
  std::unique_ptr<TPageTransport> transport_;
  std::unique_ptr<TNetplayGame> game_;
  TFramePace pace_;
};
