#pragma once
// An output file that is written whole or reported: every write and the final
// close are checked, and the first failure is kept with the system's reason.
// A regular file, or a new one, is written to a temporary file beside it that
// takes its place only when complete, so that a refused start, a failed write
// or a crash never leaves it emptied or half-written. A terminal, a pipe or a
// device, and "-" (the standard output), cannot be replaced: they are written
// directly.
#include <array>
#include <ostream>
#include <streambuf>
#include <string>

#include "io/file_identity.h"

class TOutputFile {
 public:
  // Throws std::runtime_error "cannot write 'PATH': REASON" if it cannot be opened.
  explicit TOutputFile(const std::string& path);
  // Unless committed, the temporary file goes and the target stays as it was.
  ~TOutputFile();
  TOutputFile(const TOutputFile&) = delete;
  TOutputFile& operator=(const TOutputFile&) = delete;

  // After a failure, whatever is written here is dropped.
  std::ostream& Stream() { return stream_; }
  // Hands what is buffered to the system; false once any write has failed.
  bool Flush();
  // Flushes and closes the file and puts it in place; false if a write or the
  // close failed, and then the target stays as it was.
  bool Commit();
  bool Failed() const { return buffer_.Error() != 0; }
  // "cannot write 'PATH': REASON", once Failed.
  std::string Failure() const;
  // The file it ends up in: the target that the temporary file replaces (or the
  // name it will have), or the one written directly.
  const TFileIdentity& Identity() const { return identity_; }

 private:
  // Gathers the writes for the system and keeps the first error; none after it.
  class TBuffer : public std::streambuf {
   public:
    TBuffer() { setp(chunk_.data(), chunk_.data() + chunk_.size()); }
    void Open(int descriptor) { descriptor_ = descriptor; }
    int Error() const { return error_; }
    void Fail(int error);
    // Closes the file (the standard output is only flushed); false on failure.
    bool Close(bool standard_output);

   protected:
    int_type overflow(int_type c) override;
    int sync() override;

   private:
    // Hands what is gathered to the system; dropped if that fails.
    void Drain();

    int descriptor_ = -1;
    int error_ = 0;
    std::array<char, 8192> chunk_;
  };

  void Discard();

  std::string path_;       // as given, for messages
  std::string target_;     // what the temporary file replaces; empty when written directly
  std::string temporary_;  // empty when written directly
  TFileIdentity identity_;
  TBuffer buffer_;
  std::ostream stream_{&buffer_};
  bool open_ = false;
};
