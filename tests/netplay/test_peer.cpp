/*
 * Builds test peers that each wire a netplay to a headless game's slots, feed its confirmed frames
 * into a recording game, and talk over an end of a simulated link; RunPeers drives them all on one
 * millisecond clock, each receiving before it ticks.
 */
#include "netplay/test_peer.h"

#include "netgame/state_hash.h"
#include "replay/input_script.h"
#include "session/script_player.h"

TNetplaySettings TestSettings(ERole role) {
  // Computed once, on first use, and shared by every settings this returns.
  static const TDigest fingerprint = DeterminismFingerprint();
  TNetplaySettings settings;
  settings.Role = role;
  settings.Host = "host";
  settings.Code = kTestCode;
  settings.Game = kTestGame;
  settings.Fingerprint = fingerprint;
  return settings;
}

TTestPeer::TTestPeer(TSimLink& link, const std::string& address, const TNetplaySettings& settings)
    : end(link.End(address)),
      confirmed(std::make_unique<TConfirmedGame>(TSessionRecording{&script, &trace})),
      net(std::make_unique<TNetplay>(slots, settings)) {
  // Every confirmed frame goes to the recording game, which writes the script and trace.
  net->OnConfirmed = [this](std::int64_t, const TFrameInput& input) { confirmed->Play(input); };
}

void TTestPeer::Receive(std::int64_t now_ms) {
  // A silent peer leaves its datagrams waiting in the link.
  if (silent) return;
  while (auto datagram = end.Poll()) net->Receive(*datagram, now_ms);
  // Sends at once, so answers leave in the same millisecond.
  Send();
}

void TTestPeer::Send() {
  for (const TDatagram& datagram : net->TakeOutgoing()) end.Send(datagram);
}

void TTestPeer::Tick(std::int64_t now_ms) {
  if (silent) return;
  // The controls are picked by the rollback's current frame; past the script's end, default
  // controls.
  const auto frame = static_cast<std::size_t>(net->Rollback().Frame());
  net->Tick(now_ms, frame < controls.size() ? controls[frame] : TPlaneControls{}, focused);
  Send();
}

std::int64_t RunPeers(TSimLink& link, const std::vector<TTestPeer*>& peers, std::int64_t from_ms,
                      std::int64_t until_ms, const std::function<bool()>& done) {
  // Each millisecond: set the link's time, then each peer in turn receives and ticks once per
  // period due; with a period of 16666 us, ticks fall at 0, 17, 34 ms, the fractions kept in
  // next_tick_us.
  for (std::int64_t now_ms = from_ms; now_ms < until_ms; ++now_ms) {
    link.SetTime(now_ms);
    for (TTestPeer* peer : peers) {
      peer->Receive(now_ms);
      for (; peer->next_tick_us <= now_ms * 1000; peer->next_tick_us += peer->period_us)
        peer->Tick(now_ms);
    }
    // Returns the millisecond after the step in which `done` held.
    if (done && done()) return now_ms + 1;
  }
  return until_ms;
}

// Parses the script, plays its Frames frames (0 when it gives none) in a fresh headless game that
// writes only a trace, and returns that trace.
std::string RunnerTrace(const std::string& script) {
  std::istringstream in(script);
  const TInputScript parsed = ParseInputScript(in, "recording");
  std::ostringstream trace;
  THeadlessGame game({nullptr, &trace});
  TScriptPlayer player(game.host, game.session, parsed.Events);
  for (std::int64_t frame = 0; frame < parsed.Frames.value_or(0); ++frame) player.Frame();
  return trace.str();
}
