#pragma once
// A session's game played as one side of a netplay session: the frame timer's ticks
// drive the netplay instead of the keyboard's frames, the local plane flies by either
// player's keys or the gamepad, and the window's caption and standard output say what
// goes on. The game's frame timer keeps ticking without the focus, so that both sides
// still talk and pause together.
#include <cstdint>
#include <functional>
#include <memory>
#include <string>

#include "netplay/netplay.h"
#include "netplay/transport.h"
#include "session/session.h"

class TNetplayGame {
 public:
  // `caption` shows a text in the window's title; `say` writes a line on standard output.
  TNetplayGame(TSession& session, TTransport& transport, TNetplaySettings settings,
               TSessionRecording recording, std::function<void(const std::string&)> caption,
               std::function<void(const std::string&)> say);
  // Says goodbye, and how the running game went (TNetplayStats::Summary).
  ~TNetplayGame();
  TNetplayGame(const TNetplayGame&) = delete;
  TNetplayGame& operator=(const TNetplayGame&) = delete;

  // False once the session cannot go on (refused, or the games differ): Problem says why.
  bool Playing() const;
  const std::string& Problem() const { return netplay_.Problem(); }
  // The frames recorded so far: those both sides agree on.
  std::int64_t ConfirmedFrames() const { return netplay_.ConfirmedFrames(); }

 private:
  void Tick();
  void Flush();
  std::string Status() const;

  TSession& session_;
  TTransport& transport_;
  TNetplaySettings settings_;
  TNetplay netplay_;
  std::function<void(const std::string&)> caption_, say_;
  std::string status_, shown_caption_;
  std::int64_t stopped_ms_ = -1;  // when a desync stopped the game
};
