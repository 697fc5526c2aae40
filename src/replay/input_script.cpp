#include "replay/input_script.h"

#include <algorithm>
#include <charconv>
#include <istream>
#include <sstream>
#include <string_view>

#include "io/quoted.h"

namespace {

constexpr std::size_t kLongestLine = 1024;
// Words are cut in messages: the line they stand in is at most kLongestLine long.
constexpr std::size_t kLongestQuoted = 40;

std::string Word(std::string_view word) { return Quoted(word, kLongestQuoted); }

// The N of a comment line "# frames N" as written, the fields after "frames" in
// `fields`: decimal digits; none for any other comment.
std::optional<std::string> FramesComment(std::istringstream& fields) {
  std::string count, extra;
  if (!(fields >> count) || fields >> extra || count.find_first_not_of("0123456789") != count.npos)
    return std::nullopt;
  return count;
}

// `digits` as a number up to `most`; none for a larger one.
std::optional<std::int64_t> UpTo(const std::string& digits, std::int64_t most) {
  std::int64_t number = 0;
  const auto [end, error] = std::from_chars(digits.data(), digits.data() + digits.size(), number);
  if (error != std::errc{} || number > most) return std::nullopt;
  return number;
}

const std::string kMostFramesSaid = "a recording holds at most " +
                                    std::to_string(kMostScriptFrames) +
                                    " frame calls (24 hours at 60 a second)";

// Orders `events` by frame, those of one frame as the file has them. A script in order
// (as every recorded one is) is spared the sort's copy of it.
void SortByFrame(std::vector<TScriptEvent>& events) {
  const auto by_frame = [](const TScriptEvent& a, const TScriptEvent& b) {
    return a.Frame < b.Frame;
  };
  if (!std::is_sorted(events.begin(), events.end(), by_frame))
    std::stable_sort(events.begin(), events.end(), by_frame);
}

}  // namespace

TScriptKey::TScriptKey(const TKeyName* key)
    : place_(key ? static_cast<std::uint16_t>(key - KeyNames().data() + 1) : 0) {}

TScriptKey::operator const TKeyName*() const { return place_ ? &KeyNames()[place_ - 1u] : nullptr; }

TInputScript ParseInputScript(std::istream& in, const std::string& file_name) {
  TInputScript script;
  std::vector<TScriptEvent>& events = script.Events;
  // Room for the longest line, a carriage return before its line end, and the
  // terminating zero: a longer line is told at its limit, not once in memory.
  char buffer[kLongestLine + 2];
  for (int number = 1; in.getline(buffer, sizeof buffer) || in.gcount() > 0; ++number) {
    auto fail = [&](const std::string& why) {
      throw EScriptError(Quoted(file_name) + ":" + std::to_string(number) + ": " + why);
    };
    if (in.fail() && !in.eof())
      fail("line longer than " + std::to_string(kLongestLine) + " characters");
    // The count includes the line end, except for a last line without one.
    const auto length = static_cast<std::size_t>(in.gcount() - (in.eof() ? 0 : 1));
    std::string line(buffer, length);
    if (!line.empty() && line.back() == '\r') line.pop_back();
    if (line.size() > kLongestLine)
      fail("line longer than " + std::to_string(kLongestLine) + " characters");
    std::istringstream fields(line);
    std::string frame, verb, key, extra;
    fields >> frame >> verb;
    if (frame == "#" && verb == "frames") {
      if (const auto count = FramesComment(fields)) {
        script.Frames = UpTo(*count, kMostScriptFrames);
        if (!script.Frames)
          fail("frame count " + Word(*count) + " is too large: " + kMostFramesSaid);
      }
      continue;
    }
    if (frame.empty() || frame[0] == '#') continue;

    TScriptEvent event;
    // Digits only, as --frames takes them: from_chars would read "-0" as 0.
    if (frame.find_first_not_of("0123456789") != frame.npos)
      fail(Word(frame) + " is not a frame number");
    const auto at = UpTo(frame, kMostScriptFrames - 1);
    if (!at) fail("frame number " + Word(frame) + " is too large: " + kMostFramesSaid);
    event.Frame = *at;
    if (verb == "down" || verb == "up") {
      event.Kind = verb == "down" ? TScriptEvent::EKind::Down : TScriptEvent::EKind::Up;
      if (!(fields >> key)) fail(Word(verb) + " needs a key name");
      event.Key = FindKeyName(key);
      if (!event.Key) fail("unknown key " + Word(key));
    } else if (verb == "unready") {
      event.Kind = TScriptEvent::EKind::Unready;
    } else if (verb.empty()) {
      fail("missing event after the frame number");
    } else {
      fail("unknown event " + Word(verb) + " (expected down, up or unready)");
    }
    if (fields >> extra) fail("unexpected " + Word(extra) + " at the end of the line");
    events.push_back(event);
  }
  if (in.bad()) throw EScriptError(Quoted(file_name) + ": read error");
  SortByFrame(events);
  return script;
}

std::string FormatFramesLine(std::int64_t frames) { return "# frames " + std::to_string(frames); }

std::string FormatScriptEvent(const TScriptEvent& event) {
  std::string line = std::to_string(event.Frame);
  switch (event.Kind) {
    case TScriptEvent::EKind::Down: return line + " down " + event.Key->Name;
    case TScriptEvent::EKind::Up: return line + " up " + event.Key->Name;
    case TScriptEvent::EKind::Unready: return line + " unready";
  }
  return line;
}
