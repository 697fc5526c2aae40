#include "replay/shortest_number.h"

#include <cmath>
#include <cstdio>
#include <cstdlib>
#include <string>

std::string ShortestNumber(double value) {
  // The fewest significant digits that read back exactly: printf rounds correctly, so
  // the first precision that round-trips gives the digits closest to the value.
  char text[40];
  for (int precision = 0; precision <= 16; ++precision) {
    std::snprintf(text, sizeof text, "%.*e", precision, value);
    if (std::strtod(text, nullptr) == value) break;
  }
  // text is now "[-]d[.ddd]e±XX": split it into sign, digits and exponent.
  const std::string scientific = text;
  const bool negative = scientific[0] == '-';
  const std::size_t e = scientific.find('e');
  std::string digits;
  for (std::size_t i = negative ? 1 : 0; i < e; ++i)
    if (scientific[i] != '.') digits += scientific[i];
  const int exponent = std::atoi(scientific.c_str() + e + 1);
  const int count = static_cast<int>(digits.size());

  std::string plain;
  if (exponent >= count - 1) {
    // A whole number: of the texts of this length, the one nearest the value is the
    // exact one, not the shortest digits padded with zeros.
    std::snprintf(text, sizeof text, "%.0f", std::fabs(value));
    plain = text;
  } else if (exponent >= 0) {
    plain = digits.substr(0, exponent + 1) + '.' + digits.substr(exponent + 1);
  } else {
    plain = "0." + std::string(-exponent - 1, '0') + digits;
  }
  if (negative) plain.insert(0, "-");
  return plain.size() <= scientific.size() ? plain : scientific;
}
