/*
 * Parses the configuration text line by line into entries that keep their line numbers, counting
 * blank and comment lines too, so that any error can name its line. Each line is trimmed of
 * spaces, tabs and carriage returns first, so a file with CRLF endings reads the same.
 */
#include "server/config_file.h"

#include <algorithm>

namespace {

constexpr std::string_view kSpace = " \t\r";

std::string_view Trim(std::string_view text) {
  const std::size_t start = text.find_first_not_of(kSpace);
  if (start == std::string_view::npos) return {};
  return text.substr(start, text.find_last_not_of(kSpace) - start + 1);
}

bool IsKey(std::string_view key) {
  // A key is lowercase letters, digits and dashes, not starting with a dash: a long option with
  // its dashes taken off.
  return !key.empty() && key.front() != '-' &&
         key.find_first_not_of("abcdefghijklmnopqrstuvwxyz0123456789-") == std::string_view::npos;
}

}  // namespace

std::vector<TConfigEntry> ParseConfig(std::string_view text) {
  std::vector<TConfigEntry> entries;
  int number = 0;
  while (!text.empty()) {
    ++number;
    const std::size_t end = text.find('\n');
    const std::string_view line = Trim(text.substr(0, end));
    // A last line without a newline is still read, and a trailing newline ends the loop without an
    // extra empty line.
    text = end == std::string_view::npos ? std::string_view() : text.substr(end + 1);
    if (line.empty() || line.front() == '#') continue;
    const std::size_t equals = line.find('=');
    if (equals == std::string_view::npos) throw EConfigLine(number, "not a \"key = value\" line");
    const std::string key(Trim(line.substr(0, equals)));
    const std::string value(Trim(line.substr(equals + 1)));
    if (!IsKey(key))
      throw EConfigLine(number, "not an option's name: \"" + key.substr(0, 40) + "\"");
    if (value.empty()) throw EConfigLine(number, key + " has no value");
    // Duplicates are found by scanning the entries kept so far, so the error names the later of
    // the two lines.
    if (std::any_of(entries.begin(), entries.end(),
                    [&key](const TConfigEntry& e) { return e.Key == key; }))
      throw EConfigLine(number, key + " is given more than once");
    entries.push_back({number, key, value});
  }
  return entries;
}
