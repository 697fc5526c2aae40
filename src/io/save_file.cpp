/*
 * Streams the bytes into a TOutputFile and commits it, turning a failed commit into an exception
 * carrying the file's failure text.
 */
#include "io/save_file.h"

#include <stdexcept>

#include "io/output_file.h"

void SaveFile(const std::string& path, std::span<const std::uint8_t> bytes) {
  TOutputFile file(path);
  file.Stream().write(reinterpret_cast<const char*>(bytes.data()),
                      static_cast<std::streamsize>(bytes.size()));
  if (!file.Commit()) throw std::runtime_error(file.Failure());
}
