#pragma once
// A session's game played as one side of a netplay session: netplay is the window's
// frame source, so each frame call talks with the other side and plays the frame
// netplay has ready, if any; the local plane flies by either player's keys or the
// gamepad, and the window's caption and standard output say what goes on. The frame
// timer keeps ticking without the focus, so that both sides still talk and pause
// together. With a recording asked for, a second game plays the frames both sides agree
// on and is recorded.
#include <cstdint>
#include <functional>
#include <memory>
#include <string>

#include "game/frame_source.h"
#include "netgame/confirmed_game.h"
#include "netgame/game_slots.h"
#include "netplay/netplay.h"
#include "netplay/transport.h"
#include "session/session.h"

class TNetplayGame : private TFrameSource {
 public:
  // `caption` shows a text in the window's title; `say` writes a line on standard output.
  TNetplayGame(TSession& session, TTransport& transport, TNetplaySettings settings,
               TSessionRecording recording, std::function<void(const std::string&)> caption,
               std::function<void(const std::string&)> say);
  // Says goodbye, and how the running game went (TNetplayStats::Summary).
  ~TNetplayGame() override;
  TNetplayGame(const TNetplayGame&) = delete;
  TNetplayGame& operator=(const TNetplayGame&) = delete;

  // False once the session cannot go on (refused, or the games differ): Problem says why.
  bool Playing() const;
  const std::string& Problem() const { return netplay_.Problem(); }
  // The frames recorded so far: those both sides agree on.
  std::int64_t ConfirmedFrames() const { return netplay_.ConfirmedFrames(); }

 private:
  std::optional<TFrameInput> PlayFrame(TGame& game, bool ready) override;
  void Flush();
  void Show();
  std::string Status() const;

  TSession& session_;
  TTransport& transport_;
  TNetplaySettings settings_;
  TGameSlots slots_;
  TNetplay netplay_;
  std::unique_ptr<TConfirmedGame> confirmed_;
  std::function<void(const std::string&)> caption_, say_;
  std::string status_, shown_caption_;
  std::int64_t stopped_ms_ = -1;  // when a desync stopped the game
};
