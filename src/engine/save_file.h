#pragma once
// Files written whole: what the programs save besides their traces.
#include <cstdint>
#include <span>
#include <string>

// Writes `bytes` as the file `path`, replacing it; every write and the close are checked.
// Throws std::runtime_error "cannot write PATH: REASON" on the first that fails.
void SaveFile(const std::string& path, std::span<const std::uint8_t> bytes);
