#pragma once
// The code that pairs two games: eight characters that read aloud and type without
// doubt (no 0 and O, no 1, I and L), shown as two groups of four, "K7QM-3XPH".
#include <optional>
#include <string>
#include <string_view>

// A fresh random code, grouped.
std::string NewSessionCode();
// The code's eight characters as typed in any case, with or without the dash and
// spaces; none for anything else.
std::optional<std::string> NormalSessionCode(std::string_view typed);
