#pragma once
// Glyphs of a TrueType face as SDL2_ttf draws them without smoothing at 96 dots
// per inch: the source of the status font built into the game.
#include <cstdint>
#include <string>
#include <vector>

struct _TTF_Font;

// One rasterised character: 1 where the glyph has ink, row after row.
struct TRasterGlyph {
  int Width = 0, Height = 0, Advance = 0;
  std::vector<std::uint8_t> Ink;
};

class TTtfGlyphs {
 public:
  TTtfGlyphs(const std::string& font_file, int points);
  ~TTtfGlyphs();
  TTtfGlyphs(const TTtfGlyphs&) = delete;
  TTtfGlyphs& operator=(const TTtfGlyphs&) = delete;

  TRasterGlyph Rasterize(char c);

 private:
  _TTF_Font* font_ = nullptr;
};
