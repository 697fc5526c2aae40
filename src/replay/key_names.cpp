/*
 * Holds the script key names and the code each stands for in one table fixed at compile time.
 * FindKeyName goes from a name to its entry, and KeyNames exposes the table in its order.
 */
#include "replay/key_names.h"

#include <algorithm>
#include <array>

namespace {

constexpr auto MakeNames() {
  // The groups' sizes add up to the 69 places and every entry below fills the next one, so a group
  // added needs its count here too.
  std::array<TKeyName, 26 + 10 + 4 + 1 + 2 + 10 + 12 + 4> names{};
  std::size_t n = 0;
  constexpr const char* letters[] = {"A", "B", "C", "D", "E", "F", "G", "H", "I",
                                     "J", "K", "L", "M", "N", "O", "P", "Q", "R",
                                     "S", "T", "U", "V", "W", "X", "Y", "Z"};
  constexpr const char* digits[] = {"0", "1", "2", "3", "4", "5", "6", "7", "8", "9"};
  constexpr const char* pad[] = {"KP0", "KP1", "KP2", "KP3", "KP4",
                                 "KP5", "KP6", "KP7", "KP8", "KP9"};
  constexpr const char* functions[] = {"F1", "F2", "F3", "F4",  "F5",  "F6",
                                       "F7", "F8", "F9", "F10", "F11", "F12"};
  // Letters and digits take consecutive codes from their first, so "C" gets 0x41 + 2 = 0x43.
  for (int i = 0; i < 26; ++i) names[n++] = {letters[i], static_cast<std::uint16_t>(0x41 + i)};
  for (int i = 0; i < 10; ++i) names[n++] = {digits[i], static_cast<std::uint16_t>(0x30 + i)};
  names[n++] = {"Up", 0x26};
  names[n++] = {"Down", 0x28};
  names[n++] = {"Left", 0x25};
  names[n++] = {"Right", 0x27};
  names[n++] = {"Space", 0x20};
  names[n++] = {"Return", 0x0D};
  // Both Enter keys share a code, as do the two Shifts and the two Ctrls, so a code alone does not
  // tell their names apart.
  names[n++] = {"KPEnter", 0x0D};
  for (int i = 0; i < 10; ++i) names[n++] = {pad[i], static_cast<std::uint16_t>(0x60 + i)};
  for (int i = 0; i < 12; ++i) names[n++] = {functions[i], static_cast<std::uint16_t>(0x70 + i)};
  names[n++] = {"LShift", 0x10};
  names[n++] = {"RShift", 0x10};
  names[n++] = {"LCtrl", 0x11};
  names[n++] = {"RCtrl", 0x11};
  return names;
}

constexpr auto kNames = MakeNames();

}  // namespace

std::span<const TKeyName> KeyNames() { return kNames; }

// Names match exactly, case included; an unknown name gives null.
const TKeyName* FindKeyName(std::string_view name) {
  const auto found = std::find_if(kNames.begin(), kNames.end(),
                                  [name](const TKeyName& key) { return key.Name == name; });
  return found == kNames.end() ? nullptr : &*found;
}
