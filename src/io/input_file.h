#pragma once
// A file read as a stream ("-": the standard input) whose read errors carry
// the system's reason: a failed read throws std::runtime_error "cannot read
// 'PATH': REASON" out of whatever is reading the stream.
#include <array>
#include <cstdio>
#include <istream>
#include <streambuf>
#include <string>

#include "io/file_identity.h"

class TInputFile {
 public:
  // Throws std::runtime_error "cannot read 'PATH': REASON" if it cannot be opened.
  explicit TInputFile(const std::string& path);
  ~TInputFile();
  TInputFile(const TInputFile&) = delete;
  TInputFile& operator=(const TInputFile&) = delete;

  std::istream& Stream() { return stream_; }
  // The file open for reading, whatever its name.
  const TFileIdentity& Identity() const { return identity_; }

 private:
  class TBuffer : public std::streambuf {
   public:
    TBuffer(std::FILE* file, std::string path) : file_(file), path_(std::move(path)) {}
    std::FILE* File() const { return file_; }

   protected:
    int_type underflow() override;

   private:
    std::FILE* file_;
    std::string path_;
    std::array<char, 4096> chunk_;
  };

  TBuffer buffer_;
  std::istream stream_{&buffer_};
  TFileIdentity identity_;
};
