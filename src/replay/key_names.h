#pragma once
// The names of the keys in input scripts, with the virtual-key code each gives.
#include <cstdint>
#include <span>
#include <string_view>

struct TKeyName {
  const char* Name;
  std::uint16_t Code;
};

std::span<const TKeyName> KeyNames();
// Null when `name` is not a key name (names are case-sensitive).
const TKeyName* FindKeyName(std::string_view name);
// The key's place on the keyboard, as a number: keys of one code (Return and KPEnter)
// are different keys.
inline int KeyPosition(const TKeyName& key) { return static_cast<int>(&key - KeyNames().data()); }
