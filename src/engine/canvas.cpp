#include "engine/canvas.h"

#include <algorithm>
#include <stdexcept>

const TGlyph& TCanvas::Glyph(char c) {
  const auto key = std::make_pair(Font.Size, c);
  auto found = glyphs_.find(key);
  if (found == glyphs_.end())
    found = glyphs_.emplace(key, host_.RasterizeGlyph(c, Font.Size)).first;
  return found->second;
}

void TCanvas::TextOut(int x, int y, std::string_view text) {
  if (!surface_) throw std::runtime_error("Canvas does not allow drawing");
  TSurface& surface = *surface_;
  int pen = x;
  for (const char c : text) {
    const TGlyph& glyph = Glyph(c);
    const int top = std::max(y, 0), bottom = std::min(y + glyph.Height, surface.Height());
    const int left = std::max(pen, 0), right = std::min(pen + glyph.Width, surface.Width());
    for (int py = top; py < bottom; ++py) {
      // Indexed from the glyph's left edge: a pointer shifted to the surface's
      // column 0 would lie outside the glyph's buffer, undefined even unread.
      const std::uint8_t* ink = glyph.Ink.data() + (py - y) * glyph.Width;
      TColor* row = surface.Row(py);
      for (int px = left; px < right; ++px) {
        if (ink[px - pen])
          row[px] = Font.Color;
        else if (Brush.Style == TBrushStyle::bsSolid)
          row[px] = Brush.Color;
      }
    }
    pen += glyph.Advance;
  }
  if (OnTextOut) OnTextOut(x, y, Font.Color, text);
}
