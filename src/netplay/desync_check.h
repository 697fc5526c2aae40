#pragma once
// The comparison of the two games: every kEvery confirmed frames each side hashes its
// state, sends the latest hash with every packet and compares the other's with its
// own of the same frame. Only confirmed frames are hashed: a frame still predicted
// may differ for a while, and no alarm may come of it.
#include <cstdint>
#include <map>
#include <optional>

class TDesyncCheck {
 public:
  static constexpr std::int64_t kEvery = 30;

  // Whether the state after the confirmed frame `frame` ends a period: it is compared.
  static bool Compared(std::int64_t frame) { return (frame + 1) % kEvery == 0; }
  // The hash of the state after the confirmed frame `frame`, one that is Compared.
  void Confirmed(std::int64_t frame, std::uint64_t hash);
  // The other side's hash of its state after `frames` confirmed frames.
  void Theirs(std::uint32_t frames, std::uint64_t hash);

  // This side's latest hash and the frames it is of; 0 frames: none yet.
  std::uint32_t LatestFrames() const { return latest_frames_; }
  std::uint64_t LatestHash() const { return latest_hash_; }
  // The frame after which the two games first differed, once known.
  std::optional<std::int64_t> Desync() const { return desync_; }

 private:
  void Compare(std::uint32_t frames);

  static constexpr std::size_t kKept = 16;
  std::map<std::uint32_t, std::uint64_t> mine_, theirs_;
  std::uint32_t latest_frames_ = 0;
  std::uint64_t latest_hash_ = 0;
  std::optional<std::int64_t> desync_;
};
