#pragma once
// A double as the shortest text that reads back as the same value, in the form
// std::to_chars gives without a format (plain or scientific, whichever is
// shorter, plain on a tie), written the same way by every C++ library: not all
// of them have std::to_chars for floating point. Finite values only.
#include <string>

std::string ShortestNumber(double value);
