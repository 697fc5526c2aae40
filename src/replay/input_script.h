#pragma once
// Input scripts: key presses, releases and lost-surface frames, by frame call.
#include <cstdint>
#include <iosfwd>
#include <optional>
#include <stdexcept>
#include <string>
#include <vector>

#include "replay/key_names.h"

// A key of KeyNames(), used as the pointer to it that it stands for, but kept
// as its place in the table, in two bytes: a script of millions of short lines
// is as many events in memory, and each takes 16 bytes in all.
class TScriptKey {
 public:
  // Both ways implicit, so that events are written and read as with a pointer.
  TScriptKey(const TKeyName* key = nullptr);
  operator const TKeyName*() const;
  const TKeyName* operator->() const { return *this; }

 private:
  std::uint16_t place_ = 0;  // 0 for none, else the place in KeyNames() plus one
};

struct TScriptEvent {
  enum class EKind : std::uint8_t { Down, Up, Unready };
  std::int64_t Frame = 0;
  EKind Kind = EKind::Down;
  TScriptKey Key = nullptr;  // null for Unready
};
static_assert(sizeof(TScriptEvent) == 16);

// "FILE:LINE: what is wrong"
class EScriptError : public std::runtime_error {
 public:
  using std::runtime_error::runtime_error;
};

// The most frame calls a script may speak of, 24 hours of the game at 60 a second: a
// file that claims more is refused as it is read, so that what it claims can cost no
// more than that, however little it holds.
constexpr std::int64_t kMostScriptFrames = std::int64_t{24} * 60 * 60 * 60;

struct TInputScript {
  // Ordered by frame; events of one frame keep their file order.
  std::vector<TScriptEvent> Events;
  // The frame calls of the game it was recorded from, as its comment line "# frames N"
  // tells (the last such line); none without one. At most kMostScriptFrames, and every
  // event's frame below it.
  std::optional<std::int64_t> Frames;
};

TInputScript ParseInputScript(std::istream& in, const std::string& file_name);
// The comment line that ends a recording of `frames` frame calls (without the line end).
std::string FormatFramesLine(std::int64_t frames);
// One line of a script (without the line end).
std::string FormatScriptEvent(const TScriptEvent& event);
