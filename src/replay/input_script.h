#pragma once
// Input scripts: key presses, releases and lost-surface frames, by frame call.
#include <cstdint>
#include <iosfwd>
#include <stdexcept>
#include <string>
#include <vector>

#include "replay/key_names.h"

struct TScriptEvent {
  enum class EKind { Down, Up, Unready };
  std::int64_t Frame = 0;
  EKind Kind = EKind::Down;
  const TKeyName* Key = nullptr;  // null for Unready
};

// "FILE:LINE: what is wrong"
class EScriptError : public std::runtime_error {
 public:
  using std::runtime_error::runtime_error;
};

// The events of a script, ordered by frame; events of one frame keep their file order.
std::vector<TScriptEvent> ParseInputScript(std::istream& in, const std::string& file_name);
// One line of a script (without the line end).
std::string FormatScriptEvent(const TScriptEvent& event);
