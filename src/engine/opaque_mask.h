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
  const std::uint64_t* Row(int y) const {
    return words_.data() + static_cast<std::size_t>(y) * words_per_row_;
  }

  int width_ = 0, height_ = 0, words_per_row_ = 0;
  std::vector<std::uint64_t> words_;
  // The smallest rectangle holding every opaque pixel (empty while there is none).
  int opaque_left_ = 0, opaque_top_ = 0, opaque_right_ = 0, opaque_bottom_ = 0;
};
