#pragma once
// An output file that is written whole or reported: every write and the final
// close are checked, and the first failure is kept with the system's reason.
// A regular file, or a new one, is written to a temporary file beside it that
// takes its place only when complete, so that a refused start, a failed write
// or a crash never leaves it emptied or half-written. A terminal, a pipe or a
// device, and "-" (the standard output), cannot be replaced: they are written
// directly.
#include <cstdio>
#include <ostream>
#include <streambuf>
#include <string>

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

 private:
  // Passes every write to a C stream and keeps the first error; none after it.
  class TBuffer : public std::streambuf {
   public:
    void Open(std::FILE* file) { file_ = file; }
    int Error() const { return error_; }
    void Fail(int error);
    // Closes the file (the standard output is only flushed); false on failure.
    bool Close(bool standard_output);

   protected:
    int_type overflow(int_type c) override;
    std::streamsize xsputn(const char* text, std::streamsize count) override;
    int sync() override;

   private:
    std::FILE* file_ = nullptr;
    int error_ = 0;
  };

  void Discard();

  std::string path_;       // as given, for messages
  std::string target_;     // what the temporary file replaces; empty when written directly
  std::string temporary_;  // empty when written directly
  TBuffer buffer_;
  std::ostream stream_{&buffer_};
  bool open_ = false;
};
