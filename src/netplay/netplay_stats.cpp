/*
 * Accumulates one side's counters as ticks, corrections and datagrams are reported, and turns them
 * into figures only when asked. Tick alone advances the clock and clears the flag that Paused
 * sets, so time and traffic between a Paused and the next Tick are dropped. Corrections, MeanDepth
 * and DepthPercentile all read the one histogram of depths, and Summary puts everything in one
 * line.
 */
#include "netplay/netplay_stats.h"

#include <algorithm>
#include <cmath>
#include <iomanip>
#include <sstream>

void TNetplayStats::Tick(std::int64_t now_ms, bool played, bool kept_time) {
  // The gap since the previous tick counts only if no pause came between: ticks at 1000 and 1017
  // add 17 ms, but after Paused the gap to the next tick adds nothing.
  if (last_ms_ >= 0 && !paused_) running_ms_ += now_ms - last_ms_;
  last_ms_ = now_ms;
  paused_ = false;
  if (played) {
    ++frames_;
  } else {
    ++waited_;
    if (kept_time) ++kept_time_;
  }
}

void TNetplayStats::Replayed(std::int64_t frames) {
  // A depth below 0 or above kMaxPrediction lands in the end bins rather than indexing past the
  // array.
  ++depths_[static_cast<std::size_t>(
      std::clamp<std::int64_t>(frames, 0, TRollback::kMaxPrediction))];
}

void TNetplayStats::Sent(std::size_t bytes) {
  if (paused_) return;
  ++sent_;
  sent_bytes_ += static_cast<std::int64_t>(bytes);
}

void TNetplayStats::Received(std::size_t bytes) {
  if (paused_) return;
  ++received_;
  received_bytes_ += static_cast<std::int64_t>(bytes);
}

std::int64_t TNetplayStats::Corrections() const {
  std::int64_t count = 0;
  for (const std::int64_t n : depths_) count += n;
  return count;
}

double TNetplayStats::MeanDepth() const {
  std::int64_t frames = 0;
  for (std::size_t depth = 0; depth < depths_.size(); ++depth)
    frames += static_cast<std::int64_t>(depth) * depths_[depth];
  const std::int64_t count = Corrections();
  return count ? static_cast<double>(frames) / static_cast<double>(count) : 0;
}

int TNetplayStats::DepthPercentile(double share) const {
  const std::int64_t count = Corrections();
  if (count == 0) return 0;
  // With 200 corrections and share 0.99 this wants 198, and the walk returns the first depth whose
  // running count reaches 198; the max with 1 keeps share 0 from returning depth 0 when that bin
  // is empty.
  const auto wanted = static_cast<std::int64_t>(std::ceil(share * static_cast<double>(count)));
  std::int64_t seen = 0;
  for (std::size_t depth = 0; depth < depths_.size(); ++depth) {
    seen += depths_[depth];
    if (seen >= std::max<std::int64_t>(wanted, 1)) return static_cast<int>(depth);
  }
  return static_cast<int>(depths_.size() - 1);
}

double TNetplayStats::Seconds() const {
  if (last_ms_ < 0) return 0;
  // The extra sixtieth of a second counts the last frame's own time; before any tick the run lasts
  // 0 s.
  return static_cast<double>(running_ms_) / 1000 + 1.0 / 60;
}

std::string TNetplayStats::Summary() const {
  // Rates divide by at least a millisecond, so a run of no time divides by no zero.
  const double seconds = std::max(Seconds(), 1e-3);
  const auto rate = [seconds](std::int64_t n) { return static_cast<double>(n) / seconds; };
  std::ostringstream line;
  line << std::fixed << std::setprecision(1) << "netplay: " << frames_ << " frames in " << Seconds()
       << " s, waited in " << waited_ << " (" << kept_time_ << " to keep time), " << Corrections()
       << " rollbacks (frames played again: mean " << MeanDepth() << ", p99 "
       << DepthPercentile(0.99) << ", max " << MaxDepth() << "), sent " << rate(sent_)
       << " datagrams/s " << std::setprecision(2) << rate(sent_bytes_) / 1000 << " KB/s, received "
       << std::setprecision(1) << rate(received_) << " datagrams/s " << std::setprecision(2)
       << rate(received_bytes_) / 1000 << " KB/s (UDP payload)";
  return line.str();
}
