#pragma once
// A configuration file beside the command line: "key = value" lines, each key a long
// option without its dashes ("max-rooms = 5000"); blank lines and lines starting with
// '#' are passed over. Each key at most once.
#include <stdexcept>
#include <string>
#include <string_view>
#include <vector>

struct TConfigEntry {
  int Line = 0;  // from 1
  std::string Key, Value;

  bool operator==(const TConfigEntry&) const = default;
};

// What is wrong with one line of the file.
class EConfigLine : public std::runtime_error {
 public:
  EConfigLine(int line, const std::string& what) : std::runtime_error(what), Line(line) {}
  int Line;
};

// Throws EConfigLine at the first line that is none of the above.
std::vector<TConfigEntry> ParseConfig(std::string_view text);
