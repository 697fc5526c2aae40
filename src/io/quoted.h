#pragma once
// Text from outside the program (a word of a script, a file name) as a message
// can show it: in single quotes, on one line, every byte that is not printable
// ASCII (a control character, an escape sequence, a byte of another encoding)
// shown as '?', so that nothing reaches the terminal but the text's letters.
#include <cstddef>
#include <string>
#include <string_view>

// At most `longest` characters of it, then "...".
std::string Quoted(std::string_view text, std::size_t longest = std::string_view::npos);
