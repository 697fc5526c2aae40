// Windows: files told apart by volume and file index, and no signals to speak
// of: neither SIGPIPE nor SIGHUP exist, and Ctrl+C ends a console program from
// another thread while its files are open, which Windows does not let anyone
// remove; what it leaves is the temporary file a crash leaves.
#include <fcntl.h>
#include <io.h>
#include <sys/stat.h>
#include <windows.h>

#include <cerrno>
#include <climits>
#include <cstdio>

#include "io/io_platform.h"

namespace {

std::optional<TFileIdentity> Identity(HANDLE handle) {
  TFileIdentity identity;
  switch (GetFileType(handle)) {
    case FILE_TYPE_CHAR: identity.NeverShared = true; return identity;
    case FILE_TYPE_PIPE:
      // A pipe has no index: two roles share one only through the same handle.
      identity.Number = reinterpret_cast<std::uintptr_t>(handle);
      return identity;
    default: break;
  }
  BY_HANDLE_FILE_INFORMATION information;
  if (!GetFileInformationByHandle(handle, &information)) return std::nullopt;
  identity.Volume = information.dwVolumeSerialNumber;
  identity.Number = (std::uint64_t{information.nFileIndexHigh} << 32) | information.nFileIndexLow;
  return identity;
}

}  // namespace

std::optional<TFileIdentity> IdentityOf(int descriptor) {
  const auto handle = reinterpret_cast<HANDLE>(_get_osfhandle(descriptor));
  if (handle == INVALID_HANDLE_VALUE) return std::nullopt;
  return Identity(handle);
}

int Descriptor(std::FILE* file) { return _fileno(file); }

std::optional<TFileIdentity> IdentityAt(const std::string& path) {
  // Neither read nor written: opened only to be asked what it is.
  const HANDLE handle =
      CreateFileA(path.c_str(), 0, FILE_SHARE_READ | FILE_SHARE_WRITE | FILE_SHARE_DELETE, nullptr,
                  OPEN_EXISTING, FILE_FLAG_BACKUP_SEMANTICS, nullptr);
  if (handle == INVALID_HANDLE_VALUE) return std::nullopt;
  std::optional<TFileIdentity> identity = Identity(handle);
  CloseHandle(handle);
  return identity;
}

int CreateNew(const std::string& path) {
  return _open(path.c_str(), _O_WRONLY | _O_CREAT | _O_EXCL | _O_BINARY | _O_NOINHERIT,
               _S_IREAD | _S_IWRITE);
}

int OpenExisting(const std::string& path) {
  return _open(path.c_str(), _O_WRONLY | _O_BINARY | _O_NOINHERIT);
}

bool WriteAll(int descriptor, const char* bytes, std::size_t count) {
  while (count > 0) {
    const unsigned part = count > INT_MAX ? INT_MAX : static_cast<unsigned>(count);
    const int written = _write(descriptor, bytes, part);
    if (written <= 0) {
      if (written == 0) errno = EIO;
      return false;
    }
    bytes += written;
    count -= static_cast<std::size_t>(written);
  }
  return true;
}

bool Close(int descriptor) { return _close(descriptor) == 0; }

void ReportBrokenPipes() {}

void DiscardOutputsOnSignals() {}
