#include "io/output_file.h"

#include <cerrno>
#include <cstdio>
#include <cstring>
#include <filesystem>
#include <random>
#include <stdexcept>
#include <system_error>

#include "io/io_platform.h"
#include "io/quoted.h"
#include "io/temporary_files.h"

namespace fs = std::filesystem;

namespace {

constexpr int kStandardOutput = 1;

std::string CannotWrite(const std::string& path, int error) {
  const std::string name = path == "-" ? "the standard output" : Quoted(path);
  return "cannot write " + name + ": " + std::strerror(error);
}

// Creates a file beside `target` that nothing else uses, named in `name`: the
// target's own name, so that a file left by a crash is easy to place (cut to
// stay within the usual limit of 255), and a random part, drawn again when
// taken. The descriptor, or -1.
int CreateTemporary(const fs::path& target, std::string& name) {
  const std::string stem = target.filename().string().substr(0, 240);
  std::random_device random;
  for (;;) {
    char suffix[16];
    std::snprintf(suffix, sizeof suffix, ".%08x.part", static_cast<unsigned>(random()));
    name = fs::path(target).replace_filename(stem + suffix).string();
    const int descriptor = CreateNew(name);
    if (descriptor >= 0 || errno != EEXIST) return descriptor;
  }
}

// The target as it is now, or the name it will have: every spelling of it
// gives the same.
TFileIdentity TargetIdentity(const fs::path& target) {
  if (const std::optional<TFileIdentity> existing = IdentityAt(target.string())) return *existing;
  std::error_code error;
  TFileIdentity missing;
  missing.Name = fs::weakly_canonical(fs::absolute(target, error), error).string();
  return missing;
}

}  // namespace

TOutputFile::TOutputFile(const std::string& path) : path_(path) {
  int descriptor = kStandardOutput;
  if (path.empty()) throw std::runtime_error(CannotWrite(path, ENOENT));
  if (path != "-") {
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
      descriptor = CreateTemporary(target, temporary_);
      if (descriptor < 0) throw std::runtime_error(CannotWrite(path, errno));
      KeepTemporary(temporary_.c_str());
      target_ = target.string();
      identity_ = TargetIdentity(target);
      // The finished file keeps the permissions of the one it replaces.
      if (fs::exists(status)) fs::permissions(temporary_, status.permissions(), error);
    } else {
      descriptor = OpenExisting(path);
      if (descriptor < 0) throw std::runtime_error(CannotWrite(path, errno));
    }
  }
  if (temporary_.empty()) identity_ = IdentityOf(descriptor).value_or(UnknownFile());
  buffer_.Open(descriptor);
  open_ = true;
}

TOutputFile::~TOutputFile() { Discard(); }

bool TOutputFile::Flush() {
  stream_.flush();
  return !Failed();
}

bool TOutputFile::Commit() {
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
  ForgetTemporary(temporary_.c_str());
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
  ForgetTemporary(temporary_.c_str());
  temporary_.clear();
}

void TOutputFile::TBuffer::Fail(int error) {
  // A failure without a reason still counts as one.
  if (error_ == 0) error_ = error ? error : EIO;
}

bool TOutputFile::TBuffer::Close(bool standard_output) {
  if (error_ == 0) Drain();
  errno = 0;
  if (!standard_output && !::Close(descriptor_)) Fail(errno);
  descriptor_ = -1;
  setp(nullptr, nullptr);
  return error_ == 0;
}

void TOutputFile::TBuffer::Drain() {
  const auto count = static_cast<std::size_t>(pptr() - pbase());
  errno = 0;
  if (count > 0 && !WriteAll(descriptor_, pbase(), count)) Fail(errno);
  // After a failure nothing more is gathered: every write is refused at once.
  if (error_ == 0)
    setp(chunk_.data(), chunk_.data() + chunk_.size());
  else
    setp(nullptr, nullptr);
}

TOutputFile::TBuffer::int_type TOutputFile::TBuffer::overflow(int_type c) {
  if (error_ != 0 || descriptor_ < 0) return traits_type::eof();
  Drain();
  if (error_ != 0) return traits_type::eof();
  if (traits_type::eq_int_type(c, traits_type::eof())) return traits_type::not_eof(c);
  *pptr() = traits_type::to_char_type(c);
  pbump(1);
  return c;
}

int TOutputFile::TBuffer::sync() {
  if (error_ != 0 || descriptor_ < 0) return -1;
  Drain();
  return error_ == 0 ? 0 : -1;
}
