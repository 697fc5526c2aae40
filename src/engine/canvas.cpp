/*
 * Draws text on the surface a canvas is bound to, using only the status font's glyphs. Every
 * character is checked before any pixel is written, so a call that throws leaves the surface
 * untouched.
 */
#include "engine/canvas.h"

#include <algorithm>
#include <cstdio>
#include <stdexcept>
#include <string>

#include "engine/status_font.h"

namespace {

// Refuses, before anything is drawn, a text the status font cannot show.
void CheckBuiltIn(int points, std::string_view text) {
  if (points != kStatusFontPoints)
    throw std::runtime_error("TextOut: no built-in font of " + std::to_string(points) +
                             " points (only " + std::to_string(kStatusFontPoints) + ")");
  for (const char c : text) {
    if (StatusGlyph(points, c)) continue;
    // Five bytes hold "0x", two hex digits and the terminator.
    char code[5];
    std::snprintf(code, sizeof code, "0x%02X", static_cast<unsigned char>(c));
    throw std::runtime_error(std::string("TextOut: no built-in glyph for the character ") + code);
  }
}

}  // namespace

void TCanvas::TextOut(int x, int y, std::string_view text) {
  if (!surface_) throw std::runtime_error("Canvas does not allow drawing");
  CheckBuiltIn(Font.Size, text);
  TSurface& surface = *surface_;
  int pen = x;
  for (const char c : text) {
    const TGlyph& glyph = *StatusGlyph(Font.Size, c);
    // The glyph cell is clipped to the surface. A glyph wholly off one side gives an empty range
    // and draws nothing, yet the pen still advances.
    const int top = std::max(y, 0), bottom = std::min(y + glyph.Height, surface.Height());
    const int left = std::max(pen, 0), right = std::min(pen + glyph.Width, surface.Width());
    for (int py = top; py < bottom; ++py) {
      TColor* row = surface.Row(py);
      for (int px = left; px < right; ++px) {
        // Ink pixels take the font colour. The cell's other pixels take the brush colour only with
        // a solid brush; a clear brush leaves them as they were.
        if (glyph.Ink(px - pen, py - y))
          row[px] = Font.Color;
        else if (Brush.Style == TBrushStyle::bsSolid)
          row[px] = Brush.Color;
      }
    }
    pen += glyph.Advance;
  }
}
