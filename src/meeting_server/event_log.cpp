/*
 * Collects what is written through the streambuf into line_, and on sync moves the whole line
 * under the mutex into the shared Waiting text. A detached Writer thread takes Waiting out and
 * writes it to the descriptor without holding the lock. The TShared block is owned jointly by the
 * log and the thread, so the thread can still use it after the log is gone. The destructor sets
 * Stopping; the thread writes what waits, then sets Stopped and signals Done.
 */
#include "meeting_server/event_log.h"

#include <unistd.h>

#include <cerrno>
#include <chrono>
#include <condition_variable>
#include <mutex>
#include <thread>

namespace {
// Lines that wait for a reader at most: a few thousand room events.
constexpr std::size_t kMaxWaiting = 1 << 20;
}  // namespace

struct TEventLog::TShared {
  int Descriptor = -1;
  std::mutex Mutex;
  std::condition_variable Ready, Done;
  std::string Waiting;  // whole lines, for the thread
  bool Stopping = false, Stopped = false;
  std::uint64_t Dropped = 0;
};

namespace {

void WriteAll(int descriptor, const std::string& text) {
  for (std::size_t at = 0; at < text.size();) {
    const ssize_t written = write(descriptor, text.data() + at, text.size() - at);
    if (written < 0 && errno == EINTR) continue;
    if (written <= 0) return;  // no reader left: nothing more can be told
    at += static_cast<std::size_t>(written);
  }
}

void Writer(std::shared_ptr<TEventLog::TShared> shared) {
  std::unique_lock lock(shared->Mutex);
  for (;;) {
    // Only an empty Waiting ends the loop, so text queued before Stopping is still written.
    shared->Ready.wait(lock, [&] { return !shared->Waiting.empty() || shared->Stopping; });
    if (shared->Waiting.empty()) break;
    const std::string text = std::move(shared->Waiting);
    // A moved-from string is unspecified; clearing it makes the next wait's test sound.
    shared->Waiting.clear();
    // Unlocked while writing, so a stalled reader blocks only this thread and sync keeps queueing.
    lock.unlock();
    WriteAll(shared->Descriptor, text);
    lock.lock();
  }
  shared->Stopped = true;
  shared->Done.notify_all();
}

}  // namespace

TEventLog::TEventLog(int descriptor) : shared_(std::make_shared<TShared>()) {
  shared_->Descriptor = descriptor;
  // Never joined: the thread's copy of shared_ keeps the block alive.
  std::thread(Writer, shared_).detach();
}

TEventLog::~TEventLog() {
  sync();
  std::unique_lock lock(shared_->Mutex);
  shared_->Stopping = true;
  shared_->Ready.notify_all();
  // Past the second, the log goes while the thread still holds the shared block.
  shared_->Done.wait_for(lock, std::chrono::seconds(1), [&] { return shared_->Stopped; });
}

std::uint64_t TEventLog::Dropped() const {
  std::lock_guard lock(shared_->Mutex);
  return shared_->Dropped;
}

TEventLog::int_type TEventLog::overflow(int_type c) {
  // eof adds nothing and is reported as success through not_eof.
  if (!traits_type::eq_int_type(c, traits_type::eof())) line_ += traits_type::to_char_type(c);
  return traits_type::not_eof(c);
}

std::streamsize TEventLog::xsputn(const char* bytes, std::streamsize size) {
  line_.append(bytes, static_cast<std::size_t>(size));
  return size;
}

int TEventLog::sync() {
  if (line_.empty()) return 0;
  {
    std::lock_guard lock(shared_->Mutex);
    // With 1,048,500 bytes waiting, a 100-byte line makes 1,048,600, above 1,048,576, and is
    // dropped whole.
    if (shared_->Waiting.size() + line_.size() > kMaxWaiting) {
      ++shared_->Dropped;
    } else {
      shared_->Waiting += line_;
      shared_->Ready.notify_one();
    }
  }
  line_.clear();
  return 0;
}
