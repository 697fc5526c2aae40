#pragma once
// The server's lines (its room events, its own) on their way to a descriptor, standard
// output, by a thread of their own, so that a reader that stops reading (a full pipe,
// a stalled journal) never stops the server. What waits for the reader is bounded: past
// it, a line is dropped whole and counted (twinfire_log_lines_dropped_total).
#include <cstdint>
#include <memory>
#include <streambuf>
#include <string>

class TEventLog final : public std::streambuf {
 public:
  explicit TEventLog(int descriptor);
  // Gives what waits a second to be written, and lets the thread go.
  ~TEventLog() override;
  TEventLog(const TEventLog&) = delete;
  TEventLog& operator=(const TEventLog&) = delete;

  std::uint64_t Dropped() const;

  struct TShared;

 protected:
  int_type overflow(int_type c) override;
  std::streamsize xsputn(const char* bytes, std::streamsize size) override;
  // A line ends (std::endl): it is handed to the thread, or dropped.
  int sync() override;

 private:
  std::string line_;                 // the line being written, the server's own
  std::shared_ptr<TShared> shared_;  // the thread's too: it may outlive this
};
