#pragma once
// A file written whole in one go: what the tools save (icons, the status font's glyphs).
#include <cstdint>
#include <span>
#include <string>

// Writes `bytes` as the file `path` as a TOutputFile does: it takes the place of an
// earlier file only when complete. Throws std::runtime_error "cannot write 'PATH':
// REASON" on the first failure, and then an earlier file stays as it was.
void SaveFile(const std::string& path, std::span<const std::uint8_t> bytes);
