#include "io/temporary_files.h"

#include <atomic>

namespace {

// A program writes two outputs at most; a name beyond these would stay after a
// signal, as after a crash.
std::atomic<const char*> names[8];
static_assert(std::atomic<const char*>::is_always_lock_free);

}  // namespace

void KeepTemporary(const char* name) {
  for (std::atomic<const char*>& slot : names) {
    const char* empty = nullptr;
    if (slot.compare_exchange_strong(empty, name)) return;
  }
}

void ForgetTemporary(const char* name) {
  for (std::atomic<const char*>& slot : names) {
    const char* kept = name;
    if (slot.compare_exchange_strong(kept, nullptr)) return;
  }
}

void RemoveTemporaries(int (*remove)(const char*)) {
  for (std::atomic<const char*>& slot : names)
    if (const char* name = slot.load()) remove(name);
}
