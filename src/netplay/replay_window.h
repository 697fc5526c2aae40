#pragma once
// Which sealed packets to take, by their sequence numbers: each number once, and of
// those older than the newest only the last kWindow. A packet recorded and sent again
// by someone else is turned away however well it is sealed.
#include <cstdint>

class TReplayWindow {
 public:
  static constexpr std::uint32_t kWindow = 64;

  // Whether `sequence` (from 1) is new; if it is, it counts as seen from now on.
  bool Take(std::uint32_t sequence);
  std::uint32_t Newest() const { return newest_; }

 private:
  std::uint32_t newest_ = 0;
  std::uint64_t seen_ = 0;  // bit i: newest_ - i has been taken
};
