#pragma once
// What one side's running game did, for the player and the benchmarks: frames played
// and waited for, each correction's frames played again, and the sealed traffic each
// way (UDP payload, without the handshake). Only the running game counts: a pause, a
// handshake or a game played on alone would blur the figures of the link.
#include <array>
#include <cstddef>
#include <cstdint>
#include <string>

#include "netplay/rollback.h"

class TNetplayStats {
 public:
  // A tick of the running game at `now_ms`: it played a frame, or waited, and if it
  // waited whether only to keep time with the other side.
  void Tick(std::int64_t now_ms, bool played, bool kept_time);
  // A tick of the game paused: until the next Tick, neither the time nor the traffic
  // (the pause's own messages) is the running game's.
  void Paused() { paused_ = true; }
  // A correction that played `frames` frames again.
  void Replayed(std::int64_t frames);
  void Sent(std::size_t bytes);
  void Received(std::size_t bytes);

  std::int64_t Frames() const { return frames_; }
  std::int64_t BytesSent() const { return sent_bytes_; }
  std::int64_t BytesReceived() const { return received_bytes_; }
  std::int64_t Waited() const { return waited_; }
  std::int64_t Corrections() const;
  double MeanDepth() const;
  // The depth that `share` (0 to 1) of the corrections do not exceed; 0 without any.
  int DepthPercentile(double share) const;
  int MaxDepth() const { return DepthPercentile(1); }
  // Seconds of running game: between its ticks, less the pauses, and one frame past the
  // last.
  double Seconds() const;

  // One line, as the game prints it when it ends:
  // "netplay: 5000 frames in 83.3 s, waited in 0 (0 to keep time), 812 rollbacks
  //  (frames played again: mean 2.1, p99 5, max 7), sent 60.0 datagrams/s 3.21 KB/s,
  //  received 59.9 datagrams/s 3.20 KB/s (UDP payload)".
  std::string Summary() const;

 private:
  std::int64_t last_ms_ = -1, running_ms_ = 0;
  bool paused_ = false;
  std::int64_t frames_ = 0, waited_ = 0, kept_time_ = 0;
  // Corrections by their depth; none can go deeper than the prediction.
  std::array<std::int64_t, TRollback::kMaxPrediction + 1> depths_{};
  std::int64_t sent_ = 0, sent_bytes_ = 0, received_ = 0, received_bytes_ = 0;
};
