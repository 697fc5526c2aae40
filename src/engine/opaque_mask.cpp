#include "engine/opaque_mask.h"

#include <algorithm>

TOpaqueMask::TOpaqueMask(int width, int height)
    : width_(width),
      height_(height),
      // One spare word per row lets Bits read the word after the last without a test.
      words_per_row_((width + 63) / 64 + 1),
      words_(static_cast<std::size_t>(words_per_row_) * height, 0) {}

bool TOpaqueMask::Opaque(int x, int y) const {
  return (words_[static_cast<std::size_t>(y) * words_per_row_ + x / 64] >> (x % 64)) & 1u;
}

void TOpaqueMask::SetOpaque(int x, int y) {
  words_[static_cast<std::size_t>(y) * words_per_row_ + x / 64] |= std::uint64_t{1} << (x % 64);
}

std::uint64_t TOpaqueMask::Bits(int x, int y) const {
  const std::uint64_t* row = words_.data() + static_cast<std::size_t>(y) * words_per_row_;
  const int word = x / 64, shift = x % 64;
  if (shift == 0) return row[word];
  return (row[word] >> shift) | (row[word + 1] << (64 - shift));
}

bool TOpaqueMask::Touch(const TOpaqueMask& a, int ax, int ay, const TOpaqueMask& b, int bx,
                        int by) {
  const int left = std::max(ax, bx), right = std::min(ax + a.width_, bx + b.width_);
  const int top = std::max(ay, by), bottom = std::min(ay + a.height_, by + b.height_);
  for (int y = top; y < bottom; ++y) {
    for (int x = left; x < right; x += 64) {
      const int span = std::min(64, right - x);
      const std::uint64_t keep = span == 64 ? ~std::uint64_t{0} : (std::uint64_t{1} << span) - 1;
      if (a.Bits(x - ax, y - ay) & b.Bits(x - bx, y - by) & keep) return true;
    }
  }
  return false;
}
