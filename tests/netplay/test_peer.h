#pragma once
// One side of a test's netplay session: a headless game and its netplay, the files it
// records of the confirmed frames, and an end of a simulated link; and a virtual
// clock that runs any number of them, each ticking at its own pace.
#include <cstdint>
#include <functional>
#include <memory>
#include <sstream>
#include <string>
#include <vector>

#include "headless_game.h"
#include "netgame/confirmed_game.h"
#include "netgame/game_slots.h"
#include "netplay/netplay.h"
#include "netplay/sim_link.h"

constexpr char kTestCode[] = "K7QM3XPH";
constexpr char kTestGame[] = "1.0.0";

// The settings of a side that plays with the test's code, game version and fingerprint.
TNetplaySettings TestSettings(ERole role);

struct TTestPeer {
  TTestPeer(TSimLink& link, const std::string& address, const TNetplaySettings& settings);

  // Every datagram that has arrived by `now_ms`.
  void Receive(std::int64_t now_ms);
  // A frame's tick with the scripted controls for the next frame to play (released
  // past the end of the script), and what it sends.
  void Tick(std::int64_t now_ms);
  // What the netplay has to send, sent.
  void Send();
  // Ends the recording: the script and the trace are complete.
  void Finish() {
    net.reset();
    confirmed.reset();
  }

  THeadlessGame game;
  TSimLink::TEnd& end;
  std::ostringstream script, trace;
  TGameSlots slots{game.form.Game};
  std::unique_ptr<TConfirmedGame> confirmed;
  std::unique_ptr<TNetplay> net;
  // This side's plane's controls by frame, before the input delay.
  std::vector<TPlaneControls> controls;
  bool focused = true;
  bool silent = false;  // gone without a word: neither receives nor ticks
  std::int64_t period_us = 1000000 / 60, next_tick_us = 0;
};

// The trace of a recorded script as the runner plays it.
std::string RunnerTrace(const std::string& script);

// Runs the clock from `from_ms` to `until_ms` in steps of a millisecond, or until
// `done` says so (checked every step); the time it stopped at.
std::int64_t RunPeers(TSimLink& link, const std::vector<TTestPeer*>& peers, std::int64_t from_ms,
                      std::int64_t until_ms, const std::function<bool()>& done = nullptr);
