#pragma once
// Which pixels of a picture are opaque, one bit per pixel in 64-bit words,
// so two pictures can be tested against each other a word at a time.
#include <cstdint>
#include <vector>

class TOpaqueMask {
 public:
  TOpaqueMask() = default;
  TOpaqueMask(int width, int height);

  int Width() const { return width_; }
  int Height() const { return height_; }
  bool Opaque(int x, int y) const;
  void SetOpaque(int x, int y);

  // True when the two masks, their top-left corners at (ax, ay) and (bx, by),
  // have an opaque pixel at one and the same position.
  static bool Touch(const TOpaqueMask& a, int ax, int ay, const TOpaqueMask& b, int bx, int by);

 private:
  // The 64 pixels of row y from column x on (pixels past the right edge are 0).
  std::uint64_t Bits(int x, int y) const;

  int width_ = 0, height_ = 0, words_per_row_ = 0;
  std::vector<std::uint64_t> words_;
};
