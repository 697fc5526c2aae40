#include "io/output_file.h"

#include <cerrno>
#include <cstring>
#include <filesystem>
#include <random>
#include <stdexcept>
#include <system_error>

#include "io/quoted.h"

namespace fs = std::filesystem;

namespace {

std::string CannotWrite(const std::string& path, int error) {
  const std::string name = path == "-" ? "the standard output" : Quoted(path);
  return "cannot write " + name + ": " + std::strerror(error);
}

// A name beside `target` that nothing else uses: the target's own name, so
// that a file left by a crash is easy to place (cut to stay within the usual
// limit of 255), and a random part.
std::string TemporaryName(const fs::path& target) {
  const std::string stem = target.filename().string().substr(0, 240);
  std::random_device random;
  for (;;) {
    char suffix[16];
    std::snprintf(suffix, sizeof suffix, ".%08x.part", static_cast<unsigned>(random()));
    const fs::path name = fs::path(target).replace_filename(stem + suffix);
    std::error_code error;
    if (!fs::exists(fs::symlink_status(name, error))) return name.string();
  }
}

}  // namespace

TOutputFile::TOutputFile(const std::string& path) : path_(path) {
  std::FILE* file = nullptr;
  if (path == "-") {
    file = stdout;
  } else if (path.empty()) {
    throw std::runtime_error(CannotWrite(path, ENOENT));
  } else {
    std::error_code error;
    // A link stays a link: the file it points to is the one replaced.
    fs::path target = path;
    if (fs::is_symlink(fs::symlink_status(target, error))) {
      const fs::path linked = fs::canonical(target, error);
      if (!error) target = linked;
    }
    const fs::file_status status = fs::status(target, error);
    // A name too long, a folder that cannot be searched: told now, not at the end.
    if (status.type() == fs::file_type::none)
      throw std::runtime_error(CannotWrite(path, error.value()));
    if (fs::is_directory(status)) throw std::runtime_error(CannotWrite(path, EISDIR));
    if (fs::is_regular_file(status) || !fs::exists(status)) {
      target_ = target.string();
      temporary_ = TemporaryName(target);
      file = std::fopen(temporary_.c_str(), "wb");
      // The finished file keeps the permissions of the one it replaces.
      if (file && fs::exists(status)) fs::permissions(temporary_, status.permissions(), error);
    } else {
      file = std::fopen(path.c_str(), "wb");
    }
    if (!file) throw std::runtime_error(CannotWrite(path, errno));
  }
  buffer_.Open(file);
  open_ = true;
}

TOutputFile::~TOutputFile() { Discard(); }

bool TOutputFile::Flush() {
  stream_.flush();
  return !Failed();
}

bool TOutputFile::Commit() {
  stream_.flush();
  const bool closed = buffer_.Close(path_ == "-");
  open_ = false;
  if (closed && !temporary_.empty()) {
    std::error_code error;
    fs::rename(temporary_, target_, error);
    if (error) buffer_.Fail(error.value());
  }
  if (Failed()) {
    Discard();
    return false;
  }
  temporary_.clear();
  return true;
}

std::string TOutputFile::Failure() const { return CannotWrite(path_, buffer_.Error()); }

void TOutputFile::Discard() {
  if (open_) buffer_.Close(path_ == "-");
  open_ = false;
  if (temporary_.empty()) return;
  std::error_code error;
  fs::remove(temporary_, error);
  temporary_.clear();
}

void TOutputFile::TBuffer::Fail(int error) {
  // A failure without a reason still counts as one.
  if (error_ == 0) error_ = error ? error : EIO;
}

bool TOutputFile::TBuffer::Close(bool standard_output) {
  errno = 0;
  if (error_ == 0 && std::fflush(file_) != 0) Fail(errno);
  if (!standard_output && std::fclose(file_) != 0) Fail(errno);
  file_ = nullptr;
  return error_ == 0;
}

TOutputFile::TBuffer::int_type TOutputFile::TBuffer::overflow(int_type c) {
  if (traits_type::eq_int_type(c, traits_type::eof())) return traits_type::not_eof(c);
  const char one = traits_type::to_char_type(c);
  return xsputn(&one, 1) == 1 ? c : traits_type::eof();
}

std::streamsize TOutputFile::TBuffer::xsputn(const char* text, std::streamsize count) {
  if (error_ != 0 || !file_) return 0;
  errno = 0;
  const std::size_t written = std::fwrite(text, 1, static_cast<std::size_t>(count), file_);
  if (written != static_cast<std::size_t>(count)) Fail(errno);
  return static_cast<std::streamsize>(written);
}

int TOutputFile::TBuffer::sync() {
  if (error_ != 0 || !file_) return -1;
  errno = 0;
  if (std::fflush(file_) != 0) Fail(errno);
  return error_ == 0 ? 0 : -1;
}
