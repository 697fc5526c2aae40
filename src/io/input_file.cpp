/*
 * Opens a path, or the standard input for "-", as a stdio file behind a stream buffer that refills
 * a 4096-byte chunk per read and throws the system's reason on a read error. The identity comes
 * from the open descriptor, and the standard input is never closed.
 */
#include "io/input_file.h"

#include <cerrno>
#include <cstring>
#include <stdexcept>

#include "io/io_platform.h"
#include "io/quoted.h"

namespace {

std::runtime_error CannotRead(const std::string& path, int error) {
  const std::string name = path == "-" ? "the standard input" : Quoted(path);
  // An errno of 0 still gives a reason: EIO's.
  return std::runtime_error("cannot read " + name + ": " + std::strerror(error ? error : EIO));
}

std::FILE* Open(const std::string& path) {
  if (path == "-") return stdin;
  // Cleared so that a value left by an earlier call is not reported.
  errno = 0;
  std::FILE* file = std::fopen(path.c_str(), "rb");
  if (!file) throw CannotRead(path, errno);
  return file;
}

}  // namespace

TInputFile::TInputFile(const std::string& path) : buffer_(Open(path), path) {
  // The reader's exception comes out of the stream, not only its bad bit.
  stream_.exceptions(std::ios::badbit);
  identity_ = IdentityOf(Descriptor(buffer_.File())).value_or(UnknownFile());
}

TInputFile::~TInputFile() {
  if (buffer_.File() != stdin) std::fclose(buffer_.File());
}

TInputFile::TBuffer::int_type TInputFile::TBuffer::underflow() {
  errno = 0;
  const std::size_t got = std::fread(chunk_.data(), 1, chunk_.size(), file_);
  if (got == 0 && std::ferror(file_)) throw CannotRead(path_, errno);
  setg(chunk_.data(), chunk_.data(), chunk_.data() + got);
  // Nothing read without an error is the end of the file; otherwise the first byte is returned but
  // not consumed, since the get pointer stays at the chunk's start.
  return got == 0 ? traits_type::eof() : traits_type::to_int_type(chunk_[0]);
}
