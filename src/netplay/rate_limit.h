#pragma once
// How often the host does something for whom: at most PerSender times a second for each
// address and InAll times for all of them, so that one sender, however fast, leaves the
// others their share. It remembers only the senders it let through this second: at most
// InAll of them.
#include <cstdint>
#include <string>
#include <unordered_map>

class TRateLimit {
 public:
  TRateLimit(int per_sender, int in_all) : per_sender_(per_sender), in_all_(in_all) {}

  // Whether `from` may have it now; if so, it counts.
  bool Allow(const std::string& from, std::int64_t now_ms);

 private:
  int per_sender_, in_all_;
  std::int64_t second_ = -1;
  int count_ = 0;  // this second, in all
  std::unordered_map<std::string, int> senders_;
};
