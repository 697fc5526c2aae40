/*
 * Cuts to `longest` bytes, so Quoted("abcdef", 3) gives 'abc...'.
 */
#include "io/quoted.h"

std::string Quoted(std::string_view text, std::size_t longest) {
  std::string out = "'";
  for (const unsigned char c : text.substr(0, longest)) out += c >= 0x20 && c < 0x7F ? c : '?';
  return out + (text.size() > longest ? "...'" : "'");
}
