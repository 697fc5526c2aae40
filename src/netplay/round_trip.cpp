#include "netplay/round_trip.h"

namespace {

// Frames sent and not yet acknowledged that are remembered: more than a second's worth
// means the other side is not answering, and the oldest are no use.
constexpr std::size_t kRemembered = 128;

}  // namespace

void TRoundTrip::Sent(std::int64_t end, std::int64_t now_ms) {
  // Only a frame's first sending counts, also once its acknowledgement has come.
  if (end <= sent_end_) return;
  sent_end_ = end;
  sent_.emplace_back(end, now_ms);
  if (sent_.size() > kRemembered) sent_.pop_front();
}

void TRoundTrip::Acknowledged(std::int64_t received, std::int64_t now_ms) {
  std::optional<std::int64_t> sample;
  while (!sent_.empty() && sent_.front().first <= received) {
    if (sent_.front().first == received) sample = now_ms - sent_.front().second;
    sent_.pop_front();
  }
  if (!sample) return;
  // An eighth of each new sample, as TCP's smoothed round-trip time.
  smoothed_eighths_ =
      smoothed_eighths_ < 0 ? *sample * 8 : smoothed_eighths_ + *sample - smoothed_eighths_ / 8;
}

std::optional<std::int64_t> TRoundTrip::Milliseconds() const {
  if (smoothed_eighths_ < 0) return std::nullopt;
  return (smoothed_eighths_ + 4) / 8;
}
