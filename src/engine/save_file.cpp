/*
 * Writes a whole byte buffer to a file, reporting a failed open, write or close as an exception
 * that carries errno's reason.
 */
#include "engine/save_file.h"

#include <cerrno>
#include <cstdio>
#include <cstring>
#include <stdexcept>

void SaveFile(const std::string& path, std::span<const std::uint8_t> bytes) {
  auto failed = [&] {
    return std::runtime_error("cannot write " + path + ": " + std::strerror(errno));
  };
  std::FILE* file = std::fopen(path.c_str(), "wb");
  if (!file) throw failed();
  if (std::fwrite(bytes.data(), 1, bytes.size(), file) != bytes.size()) {
    // Taken before fclose, which can change errno.
    const auto error = failed();
    std::fclose(file);
    throw error;
  }
  if (std::fclose(file) != 0) throw failed();
}
