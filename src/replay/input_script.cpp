#include "replay/input_script.h"

#include <algorithm>
#include <charconv>
#include <istream>
#include <sstream>

namespace {

constexpr std::size_t kLongestLine = 1024;

}  // namespace

std::vector<TScriptEvent> ParseInputScript(std::istream& in, const std::string& file_name) {
  std::vector<TScriptEvent> events;
  std::string line;
  for (int number = 1; std::getline(in, line); ++number) {
    auto fail = [&](const std::string& why) {
      throw EScriptError(file_name + ":" + std::to_string(number) + ": " + why);
    };
    if (!line.empty() && line.back() == '\r') line.pop_back();
    if (line.size() > kLongestLine)
      fail("line longer than " + std::to_string(kLongestLine) + " characters");
    std::istringstream fields(line);
    std::string frame, verb, key, extra;
    fields >> frame >> verb;
    if (frame.empty() || frame[0] == '#') continue;

    TScriptEvent event;
    const auto [end, error] =
        std::from_chars(frame.data(), frame.data() + frame.size(), event.Frame);
    if (error == std::errc::result_out_of_range) fail("frame number '" + frame + "' is too large");
    if (error != std::errc{} || end != frame.data() + frame.size() || event.Frame < 0)
      fail("'" + frame + "' is not a frame number");
    if (verb == "down" || verb == "up") {
      event.Kind = verb == "down" ? TScriptEvent::EKind::Down : TScriptEvent::EKind::Up;
      if (!(fields >> key)) fail("'" + verb + "' needs a key name");
      event.Key = FindKeyName(key);
      if (!event.Key) fail("unknown key '" + key + "'");
    } else if (verb == "unready") {
      event.Kind = TScriptEvent::EKind::Unready;
    } else if (verb.empty()) {
      fail("missing event after the frame number");
    } else {
      fail("unknown event '" + verb + "' (expected down, up or unready)");
    }
    if (fields >> extra) fail("unexpected '" + extra + "' at the end of the line");
    events.push_back(event);
  }
  if (in.bad()) throw EScriptError(file_name + ": read error");
  std::stable_sort(events.begin(), events.end(),
                   [](const TScriptEvent& a, const TScriptEvent& b) { return a.Frame < b.Frame; });
  return events;
}

std::string FormatScriptEvent(const TScriptEvent& event) {
  std::string line = std::to_string(event.Frame);
  switch (event.Kind) {
    case TScriptEvent::EKind::Down: return line + " down " + event.Key->Name;
    case TScriptEvent::EKind::Up: return line + " up " + event.Key->Name;
    case TScriptEvent::EKind::Unready: return line + " unready";
  }
  return line;
}
