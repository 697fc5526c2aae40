#include "netplay/rate_limit.h"

// Windows are whole seconds of now_ms / 1000; a new second resets both counts and forgets every
// sender, and a refused call counts nothing.
bool TRateLimit::Allow(const std::string& from, std::int64_t now_ms) {
  const std::int64_t second = now_ms / 1000;
  if (second != second_) {
    second_ = second;
    count_ = 0;
    senders_.clear();
  }
  if (count_ >= in_all_) return false;
  int& sender = senders_[from];
  if (sender >= per_sender_) return false;
  ++sender;
  ++count_;
  return true;
}
