/*
 * Wraps SDL2_ttf to open one face at a point size and 96 dots per inch, then turns single
 * characters into ink masks with their advance. The constructor starts the library and opens the
 * font together, the destructor closes both, and Rasterize needs that open font.
 */
#include "ttf_glyphs.h"

#include <SDL_ttf.h>

#include <stdexcept>

TTtfGlyphs::TTtfGlyphs(const std::string& font_file, int points) {
  if (TTF_Init() != 0) throw std::runtime_error(std::string("TTF_Init: ") + TTF_GetError());
  font_ = TTF_OpenFontDPI(font_file.c_str(), points, 96, 96);
  if (!font_) {
    // The message is read before TTF_Quit, and the library is shut here because a throwing
    // constructor never runs the destructor.
    const std::string error = TTF_GetError();
    TTF_Quit();
    throw std::runtime_error(font_file + ": " + error);
  }
}

TTtfGlyphs::~TTtfGlyphs() {
  TTF_CloseFont(font_);
  TTF_Quit();
}

TRasterGlyph TTtfGlyphs::Rasterize(char c) {
  // Going through unsigned char keeps a char above 0x7F, such as -23, at 0xE9 rather than
  // sign-extending it.
  const auto code = static_cast<Uint16>(static_cast<unsigned char>(c));
  TRasterGlyph glyph;
  int minx = 0, maxx = 0, miny = 0, maxy = 0;
  if (TTF_GlyphMetrics(font_, code, &minx, &maxx, &miny, &maxy, &glyph.Advance) != 0)
    throw std::runtime_error(std::string("TTF_GlyphMetrics: ") + TTF_GetError());
  SDL_Surface* image = TTF_RenderGlyph_Solid(font_, code, SDL_Color{255, 255, 255, 255});
  if (!image) {  // a blank such as the space has no pixels to show
    // Width stays 0, so Source writes no rows for this glyph and leaves its row offset unchanged.
    glyph.Height = TTF_FontHeight(font_);
    return glyph;
  }
  glyph.Width = image->w;
  glyph.Height = image->h;
  glyph.Ink.resize(static_cast<std::size_t>(image->w) * image->h);
  SDL_LockSurface(image);
  for (int y = 0; y < image->h; ++y) {
    // Rows are stepped by pitch, which can exceed the width; any nonzero pixel counts as ink.
    const auto* row = static_cast<const Uint8*>(image->pixels) + y * image->pitch;
    for (int x = 0; x < image->w; ++x) glyph.Ink[y * image->w + x] = row[x] != 0;
  }
  SDL_UnlockSurface(image);
  SDL_FreeSurface(image);
  return glyph;
}
