/*
 * Keeps the newest kKept hashes of each side, keyed by frames played, and compares whenever either
 * side adds one; the first mismatch is kept.
 */
#include "netplay/desync_check.h"

namespace {

// Keeps the newest `kept` entries.
void Trim(std::map<std::uint32_t, std::uint64_t>& hashes, std::size_t kept) {
  while (hashes.size() > kept) hashes.erase(hashes.begin());
}

}  // namespace

void TDesyncCheck::Confirmed(std::int64_t frame, std::uint64_t hash) {
  // The hash after frame 29 is keyed by 30 frames.
  latest_frames_ = static_cast<std::uint32_t>(frame + 1);
  latest_hash_ = hash;
  mine_[latest_frames_] = latest_hash_;
  Trim(mine_, kKept);
  Compare(latest_frames_);
}

void TDesyncCheck::Theirs(std::uint32_t frames, std::uint64_t hash) {
  // Frame counts of zero or off the kEvery grid are ignored.
  if (frames == 0 || frames % kEvery != 0) return;
  theirs_[frames] = hash;
  Trim(theirs_, kKept);
  Compare(frames);
}

void TDesyncCheck::Compare(std::uint32_t frames) {
  const auto mine = mine_.find(frames);
  const auto theirs = theirs_.find(frames);
  // Once a desync is found, later hashes change nothing.
  if (desync_ || mine == mine_.end() || theirs == theirs_.end()) return;
  // A mismatch at 60 frames records frame 59.
  if (mine->second != theirs->second) desync_ = std::int64_t{frames} - 1;
}
