#pragma once
// Text on a surface: a font colour and size, an optional background, and
// glyphs rasterised once by the host and kept.
#include <cstdint>
#include <functional>
#include <map>
#include <string_view>
#include <utility>

#include "engine/surface.h"
#include "host/host.h"

enum class TBrushStyle { bsSolid, bsClear };

class TCanvas {
 public:
  TCanvas(THost& host, TSurface* const& surface) : host_(host), surface_(surface) {}

  struct {
    TBrushStyle Style = TBrushStyle::bsSolid;
    TColor Color = RGB(255, 255, 255);
  } Brush;
  struct {
    TColor Color = 0;
    int Size = 8;  // points
  } Font;

  // Draws `text` with its top-left corner at (x, y). Throws
  // "Canvas does not allow drawing" when the surface has no pixels to give.
  void TextOut(int x, int y, std::string_view text);
  // Hands the surface back for other drawing; nothing is held between calls here.
  void Release() {}

  // Told of every text drawn (the runner's trace listens).
  std::function<void(int, int, TColor, std::string_view)> OnTextOut;

 private:
  const TGlyph& Glyph(char c);

  THost& host_;
  TSurface* const& surface_;
  std::map<std::pair<int, char>, TGlyph> glyphs_;
};
