#include "server/token_bucket.h"

#include <algorithm>

namespace {
constexpr std::int64_t kOne = 1000;
}

TTokenBucket::TTokenBucket(std::int64_t rate, std::int64_t burst, std::int64_t now_ms)
    : rate_(rate), capacity_(burst * kOne), tokens_(capacity_), last_ms_(now_ms) {}

bool TTokenBucket::Take(std::int64_t now_ms) {
  if (now_ms > last_ms_) {
    // Past a full bucket's refill time the gap makes no difference; capped, the product
    // cannot overflow however far the clock jumps.
    const std::int64_t elapsed =
        std::min(now_ms - last_ms_, capacity_ / std::max<std::int64_t>(rate_, 1) + 1);
    tokens_ = std::min(capacity_, tokens_ + elapsed * rate_);
    last_ms_ = now_ms;
  }
  if (tokens_ < kOne) return false;
  tokens_ -= kOne;
  return true;
}
