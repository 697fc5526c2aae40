#pragma once
// A plain 32-bit pixel buffer (0x00RRGGBB). Every pixel of a frame is drawn
// in software on one of these, so every host shows the very same picture.
#include <cstdint>
#include <vector>

using TColor = std::uint32_t;

constexpr TColor RGB(unsigned r, unsigned g, unsigned b) { return (r << 16) | (g << 8) | b; }

struct TRect {
  int Left = 0, Top = 0, Right = 0, Bottom = 0;
};

// Strict on all four sides: rectangles that only share an edge do not overlap.
inline bool Overlap(const TRect& a, const TRect& b) {
  return a.Left < b.Right && a.Right > b.Left && a.Top < b.Bottom && a.Bottom > b.Top;
}

class TSurface {
 public:
  // Pixels of its own, cleared to 0.
  TSurface(int width, int height);
  // A copy has pixels of its own, whoever's pixels the original draws on.
  TSurface(const TSurface& other);
  TSurface& operator=(const TSurface& other);

  int Width() const { return width_; }
  int Height() const { return height_; }
  TRect ClientRect() const { return {0, 0, width_, height_}; }
  TColor* Row(int y) { return pixels_ + static_cast<std::size_t>(y) * width_; }
  const TColor* Row(int y) const { return pixels_ + static_cast<std::size_t>(y) * width_; }
  TColor Pixel(int x, int y) const { return Row(y)[x]; }

  void Fill(TColor colour);
  // Makes a new buffer of its own of the given size, cleared to 0.
  void Resize(int width, int height);
  // Draws from now on on `pixels`: width x height, row after row without gaps, owned by
  // the caller and kept alive until the next Borrow or Resize. The contents stay as found.
  void Borrow(TColor* pixels, int width, int height);

 private:
  std::size_t Count() const { return static_cast<std::size_t>(width_) * height_; }

  int width_, height_;
  std::vector<TColor> own_;
  TColor* pixels_;
};
