#pragma once
// The round trip to the other side, from what the packets already carry: each local
// frame's input goes out first at a known time, and the other side's acknowledgement
// of it comes back. That includes up to one of the other side's frames before it
// answers, as a player feels it too. Smoothed, as TCP smooths its round-trip time.
#include <cstdint>
#include <deque>
#include <optional>
#include <utility>

class TRoundTrip {
 public:
  // The local inputs up to frame `end` - 1 have gone out, the newest of them first now.
  void Sent(std::int64_t end, std::int64_t now_ms);
  // The other side has the local inputs up to frame `received` - 1.
  void Acknowledged(std::int64_t received, std::int64_t now_ms);
  // None until the first acknowledgement of a frame sent.
  std::optional<std::int64_t> Milliseconds() const;

 private:
  std::deque<std::pair<std::int64_t, std::int64_t>> sent_;  // (frame end, first sent), oldest first
  std::int64_t sent_end_ = 0;                               // the newest frame end sent
  std::int64_t smoothed_eighths_ = -1;                      // 8 x the smoothed round trip
};
