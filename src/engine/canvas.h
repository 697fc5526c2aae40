#pragma once
// Text on a surface: a font colour and size, an optional background, and the
// glyphs of the status font built into the program.
#include <string_view>

#include "pixels/surface.h"

enum class TBrushStyle { bsSolid, bsClear };

class TCanvas {
 public:
  explicit TCanvas(TSurface* const& surface) : surface_(surface) {}

  struct {
    TBrushStyle Style = TBrushStyle::bsSolid;
    TColor Color = RGB(255, 255, 255);
  } Brush;
  struct {
    TColor Color = 0;
    int Size = 8;  // points
  } Font;

  // Draws `text` with its top-left corner at (x, y). Throws
  // "Canvas does not allow drawing" when the surface has no pixels to give, and
  // draws nothing but throws, naming it, for a size or character the status font lacks.
  void TextOut(int x, int y, std::string_view text);

 private:
  TSurface* const& surface_;
};
