#include "engine/surface.h"

#include <algorithm>

TSurface::TSurface(int width, int height)
    : width_(width), height_(height), pixels_(static_cast<std::size_t>(width) * height, 0) {}

void TSurface::Fill(TColor colour) { std::fill(pixels_.begin(), pixels_.end(), colour); }

void TSurface::Resize(int width, int height) {
  width_ = width;
  height_ = height;
  pixels_.assign(static_cast<std::size_t>(width) * height, 0);
}
