#pragma once
// Glyphs of the status-text face (DejaVu Sans, built into the program),
// rasterised by SDL2_ttf without smoothing at 96 dots per inch.
#include <map>

#include "host/host.h"

struct _TTF_Font;

class TTtfFont {
 public:
  TTtfFont();
  ~TTtfFont();
  TTtfFont(const TTtfFont&) = delete;
  TTtfFont& operator=(const TTtfFont&) = delete;

  TGlyph Rasterize(char c, int points);

 private:
  _TTF_Font* Font(int points);

  std::map<int, _TTF_Font*> fonts_;
};
