#pragma once
// One side of a netplay session, driven by whoever owns the game: datagrams in as they
// arrive (Receive), one Tick per frame of the 60 fps clock, datagrams out (TakeOutgoing).
// It shakes hands, then every tick settles the rollback with what has arrived, plays
// the next frame unless it must wait, and sends every local input the other side has
// not acknowledged. A peer silent for kWaitingMs is waited for, after kGoneMs (or at
// once on its Bye) it is gone and its plane holds nothing from its last confirmed frame
// on; a lost focus on either side pauses both at one frame.
#include <cstdint>
#include <functional>
#include <memory>
#include <optional>
#include <string>
#include <vector>

#include "controls/plane_controls.h"
#include "netplay/desync_check.h"
#include "netplay/handshake.h"
#include "netplay/netplay_stats.h"
#include "netplay/replay_window.h"
#include "netplay/rollback.h"
#include "netplay/rollback_game.h"
#include "netplay/round_trip.h"
#include "netplay/settings.h"
#include "netplay/time_sync.h"
#include "netplay/transport.h"

enum class ENetplayState {
  Handshake,  // not paired yet
  Running,
  Paused,   // both stopped at one frame while a window has no focus
  Gone,     // the other side left or fell silent: this one plays alone
  Refused,  // the handshake failed: Problem() says why
  Desync,   // the games differ: Problem() names the frame
};

class TNetplay {
 public:
  static constexpr std::int64_t kWaitingMs = 1000, kGoneMs = 5000;
  // A joiner whose host has not answered this long gives up: long enough for a friend
  // to start hosting after being told the code.
  static constexpr std::int64_t kJoinTimeoutMs = 30000;

  // `game` is the game this side plays; its slots are the rollback's.
  TNetplay(TRollbackGame& game, TNetplaySettings settings);

  // Heard of each frame both sides agree on, in order, with the input it played.
  std::function<void(std::int64_t frame, const TFrameInput& input)> OnConfirmed;

  void Receive(const TDatagram& datagram, std::int64_t now_ms);
  // A frame's tick: `local` is what the local player holds, `focused` whether the
  // window has the focus.
  void Tick(std::int64_t now_ms, const TPlaneControls& local, bool focused);
  // Says goodbye; nothing more is sent.
  void Leave();
  std::vector<TDatagram> TakeOutgoing() { return std::move(outgoing_); }

  ENetplayState State() const { return state_; }
  // Running, but nothing heard for kWaitingMs.
  bool Waiting() const { return waiting_; }
  const std::string& Problem() const { return problem_; }
  // The host's lines about joiners it turned away, taken once.
  std::vector<std::string> TakeNotices() { return handshake_.TakeNotices(); }
  const TRollback& Rollback() const { return rollback_; }
  // The round trip to the other side, once one has been measured.
  std::optional<std::int64_t> RoundTripMs() const { return round_trip_.Milliseconds(); }
  // Ticks of the running game that played no frame (waiting for the other side).
  std::int64_t Stalls() const { return stalls_; }
  // The running game's frames, waits, corrections and traffic so far.
  const TNetplayStats& Stats() const { return stats_; }
  // The frames both sides agree on so far, which the recording has.
  std::int64_t ConfirmedFrames() const { return confirmed_frames_; }

 private:
  void ReceiveSealed(std::span<const std::uint8_t> bytes, std::int64_t now_ms);
  void TakeInputs(const TInputs& inputs, bool newest, std::int64_t now_ms);
  void TickHandshake(std::int64_t now_ms);
  // Plays the next frame unless paused or waiting for the other side.
  void PlayNext(std::int64_t now_ms, const TPlaneControls& local, bool focused);
  // The frame both stop before while either window has no focus; none while both have it.
  std::optional<std::int64_t> Halt(bool focused);
  void SendInputs(bool focused, std::int64_t now_ms);
  void Send(const TMessage& message);
  void Confirmed(std::int64_t frame, const TFrameInput& input, int slot);

  TNetplaySettings settings_;
  ENetplayState state_ = ENetplayState::Handshake;
  THandshake handshake_;
  TRollbackGame& game_;
  TRollback rollback_;
  TDesyncCheck desync_;
  TTimeSync time_sync_;
  TReplayWindow window_;
  TRoundTrip round_trip_;
  std::uint32_t sequence_ = 0;
  std::vector<TDatagram> outgoing_;
  std::string problem_;
  bool waiting_ = false;
  std::int64_t heard_ms_ = 0;
  std::optional<std::int64_t> joining_since_ms_;
  std::int64_t stalls_ = 0;
  std::int64_t confirmed_frames_ = 0;
  TNetplayStats stats_;
  // What the newest packet said: the other side's frame, advantage, pause and halt.
  std::int64_t their_frame_ = 0, their_advantage_ = 0, their_halt_ = 0;
  bool their_pause_ = false;
  std::int64_t acknowledged_ = 0;  // of the local inputs, frames 0 to this-1
  std::optional<std::int64_t> my_halt_;
};
