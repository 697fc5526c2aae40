// POSIX systems (Linux, and the browser's Emscripten): files told apart by
// device and inode, and the signals that end a program in a terminal.
#include <fcntl.h>
#include <signal.h>
#include <sys/stat.h>
#include <unistd.h>

#include <cerrno>
#include <cstdio>

#include "io/io_platform.h"
#include "io/temporary_files.h"

namespace {

TFileIdentity Identity(const struct stat& status) {
  TFileIdentity identity;
  identity.NeverShared = S_ISCHR(status.st_mode);
  identity.Volume = static_cast<std::uint64_t>(status.st_dev);
  identity.Number = static_cast<std::uint64_t>(status.st_ino);
  return identity;
}

void RemoveAndEnd(int signal_number) {
  RemoveTemporaries(unlink);
  // The handler was reset as it was called: once it returns, the signal ends
  // the program as it would have, and whoever started it sees that.
  raise(signal_number);
}

}  // namespace

std::optional<TFileIdentity> IdentityOf(int descriptor) {
  struct stat status {};
  if (fstat(descriptor, &status) != 0) return std::nullopt;
  return Identity(status);
}

int Descriptor(std::FILE* file) { return fileno(file); }

std::optional<TFileIdentity> IdentityAt(const std::string& path) {
  struct stat status {};
  if (stat(path.c_str(), &status) != 0) return std::nullopt;
  return Identity(status);
}

int CreateNew(const std::string& path) {
  return open(path.c_str(), O_WRONLY | O_CREAT | O_EXCL | O_CLOEXEC, 0666);
}

int OpenExisting(const std::string& path) { return open(path.c_str(), O_WRONLY | O_CLOEXEC); }

bool WriteAll(int descriptor, const char* bytes, std::size_t count) {
  while (count > 0) {
    const ssize_t written = write(descriptor, bytes, count);
    if (written < 0 && errno == EINTR) continue;
    if (written <= 0) {
      if (written == 0) errno = EIO;
      return false;
    }
    bytes += written;
    count -= static_cast<std::size_t>(written);
  }
  return true;
}

bool Close(int descriptor) {
  // The descriptor is gone even when a signal cut the close short, and what was
  // written went with it: trying again could close another file.
  return close(descriptor) == 0 || errno == EINTR;
}

void ReportBrokenPipes() { signal(SIGPIPE, SIG_IGN); }

void DiscardOutputsOnSignals() {
  for (const int signal_number : {SIGINT, SIGTERM, SIGHUP}) {
    struct sigaction action {};
    // A signal ignored when the program started (nohup, a background job) stays ignored.
    if (sigaction(signal_number, nullptr, &action) != 0 || action.sa_handler == SIG_IGN) continue;
    action.sa_handler = RemoveAndEnd;
    action.sa_flags = SA_RESETHAND;
    sigemptyset(&action.sa_mask);
    sigaction(signal_number, &action, nullptr);
  }
}
