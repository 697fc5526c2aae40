#pragma once
// The status text's glyphs, built into the program as data: the printable ASCII
// characters of DejaVu Sans at the one size the game prints, as SDL2_ttf draws
// them without smoothing at 96 dots per inch. status_font_glyphs.cpp is made from
// the font by tools/make_status_font.cpp (`cmake --build BUILD --target status-font`).
#include <cstdint>

// One character. Each of its Height rows is a number of Width bits, the leftmost
// pixel in the highest bit; a glyph without ink (Width 0) has no rows.
struct TGlyph {
  int Width, Height, Advance;
  const std::uint32_t* Rows;

  bool Ink(int x, int y) const { return (Rows[y] >> (Width - 1 - x)) & 1; }
};

// The size the game prints its status at, and the characters built in.
constexpr int kStatusFontPoints = 10;
constexpr char kFirstGlyph = ' ', kLastGlyph = '~';
constexpr int kGlyphCount = kLastGlyph - kFirstGlyph + 1;

// Made by the generator: the glyphs from kFirstGlyph on.
extern const TGlyph kStatusGlyphs[kGlyphCount];

// The glyph of `c` at `points`; null where the program has none.
inline const TGlyph* StatusGlyph(int points, char c) {
  if (points != kStatusFontPoints || c < kFirstGlyph || c > kLastGlyph) return nullptr;
  return &kStatusGlyphs[c - kFirstGlyph];
}
