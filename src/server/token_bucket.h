#pragma once
// A client's allowance of messages: `rate` a second on average, up to `burst` at once.
// Counted in thousandths of a message so that whole milliseconds refill it exactly.
#include <cstdint>

class TTokenBucket {
 public:
  TTokenBucket(std::int64_t rate, std::int64_t burst, std::int64_t now_ms);

  // Whether a message may pass at now_ms; it takes its token when it may. A clock that
  // goes back refills nothing.
  bool Take(std::int64_t now_ms);

 private:
  std::int64_t rate_, capacity_, tokens_, last_ms_;
};
