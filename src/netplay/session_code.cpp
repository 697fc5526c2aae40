/*
 * Draws codes from a 31-character alphabet with libsodium's uniform random numbers and checks
 * typed ones against the same alphabet, so every code NewSessionCode makes, dash included,
 * normalises to its eight characters.
 */
#include "netplay/session_code.h"

#include <sodium.h>

#include <stdexcept>

namespace {

constexpr std::string_view kAlphabet = "23456789ABCDEFGHJKMNPQRSTUVWXYZ";
constexpr std::size_t kLength = 8;

}  // namespace

std::string NewSessionCode() {
  if (sodium_init() < 0) throw std::runtime_error("libsodium cannot start");
  std::string code;
  for (std::size_t i = 0; i < kLength; ++i) {
    // The dash goes before the fifth character: two groups of four.
    if (i == kLength / 2) code += '-';
    // randombytes_uniform gives each of the 31 characters the same chance.
    code += kAlphabet[randombytes_uniform(static_cast<std::uint32_t>(kAlphabet.size()))];
  }
  return code;
}

std::optional<std::string> NormalSessionCode(std::string_view typed) {
  std::string code;
  for (const char c : typed) {
    if (c == '-' || c == ' ') continue;
    // Only ASCII lowercase is folded; any character outside the alphabet, or a ninth valid one,
    // rejects the whole input.
    const char upper = c >= 'a' && c <= 'z' ? static_cast<char>(c - 'a' + 'A') : c;
    if (kAlphabet.find(upper) == std::string_view::npos || code.size() == kLength)
      return std::nullopt;
    code += upper;
  }
  if (code.size() != kLength) return std::nullopt;
  return code;
}
