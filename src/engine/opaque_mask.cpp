#include "engine/opaque_mask.h"

#include <algorithm>

namespace {

// Reads 64 pixels of a row from bit `shift` of `word[0]` on (into `word[1]`).
struct TBitReader {
  int Word, Shift;

  explicit TBitReader(int x) : Word(x / 64), Shift(x % 64) {}
  std::uint64_t operator()(const std::uint64_t* row) const {
    const std::uint64_t* word = row + Word;
    // Two steps, as a shift by 64 is undefined: with Shift = 0 the next word adds nothing.
    return (word[0] >> Shift) | ((word[1] << 1) << (63 - Shift));
  }
};

}  // namespace

TOpaqueMask::TOpaqueMask(int width, int height)
    : width_(width),
      height_(height),
      // One spare word per row lets a read take the word after the last without a test.
      words_per_row_((width + 63) / 64 + 1),
      words_(static_cast<std::size_t>(words_per_row_) * height, 0) {}

bool TOpaqueMask::Opaque(int x, int y) const { return (Row(y)[x / 64] >> (x % 64)) & 1u; }

void TOpaqueMask::SetOpaque(int x, int y) {
  words_[static_cast<std::size_t>(y) * words_per_row_ + x / 64] |= std::uint64_t{1} << (x % 64);
  if (opaque_left_ >= opaque_right_) {
    opaque_left_ = x, opaque_top_ = y, opaque_right_ = x + 1, opaque_bottom_ = y + 1;
    return;
  }
  opaque_left_ = std::min(opaque_left_, x);
  opaque_top_ = std::min(opaque_top_, y);
  opaque_right_ = std::max(opaque_right_, x + 1);
  opaque_bottom_ = std::max(opaque_bottom_, y + 1);
}

bool TOpaqueMask::Touch(const TOpaqueMask& a, int ax, int ay, const TOpaqueMask& b, int bx,
                        int by) {
  // Outside the overlap of the two opaque rectangles there is nothing to find.
  const int left = std::max(ax + a.opaque_left_, bx + b.opaque_left_);
  const int right = std::min(ax + a.opaque_right_, bx + b.opaque_right_);
  const int top = std::max(ay + a.opaque_top_, by + b.opaque_top_);
  const int bottom = std::min(ay + a.opaque_bottom_, by + b.opaque_bottom_);
  if (left >= right || top >= bottom) return false;
  const std::uint64_t* row_a = a.Row(top - ay);
  const std::uint64_t* row_b = b.Row(top - by);
  if (a.words_per_row_ == 2 && b.words_per_row_ == 2) {
    // Both at most 64 pixels wide, as every picture of the game is: one word a row.
    const int shift_a = left - ax, shift_b = left - bx;
    for (int y = top; y < bottom; ++y, row_a += 2, row_b += 2)
      if ((*row_a >> shift_a) & (*row_b >> shift_b)) return true;
    return false;
  }
  // A band of 64 columns at a time, row by row: where a band starts within each row is
  // the same for every row, so it is worked out once. Bits past either picture's right
  // edge read as 0, so a band that runs past `right` needs no trimming.
  for (int x = left; x < right; x += 64) {
    const TBitReader read_a(x - ax), read_b(x - bx);
    const std::uint64_t* band_a = row_a;
    const std::uint64_t* band_b = row_b;
    for (int y = top; y < bottom; ++y, band_a += a.words_per_row_, band_b += b.words_per_row_)
      if (read_a(band_a) & read_b(band_b)) return true;
  }
  return false;
}
