/*
 * Opens the font file built into the program through SDL_ttf, once per point size, keeping each
 * opened font, and turns single characters into one-bit ink masks with their advance and size.
 * TTF_Init runs in the constructor and TTF_Quit in the destructor, after every kept font is
 * closed.
 */
#include "host/ttf_font.h"

#include <SDL_ttf.h>

#include <stdexcept>
#include <string>

// The font file, put into the program at build time (embedded_font.cpp).
extern "C" const unsigned char twinfire_font[];
// One past the font's last byte; its distance from the start is the font's size.
extern "C" const unsigned char twinfire_font_end[];

TTtfFont::TTtfFont() {
  if (TTF_Init() != 0) throw std::runtime_error(std::string("TTF_Init: ") + TTF_GetError());
}

TTtfFont::~TTtfFont() {
  for (const auto& [points, font] : fonts_) TTF_CloseFont(font);
  TTF_Quit();
}

TTF_Font* TTtfFont::Font(int points) {
  auto found = fonts_.find(points);
  if (found != fonts_.end()) return found->second;
  // A fresh memory stream per size; passing 1 below hands it to the font, which closes it with
  // itself.
  SDL_RWops* data =
      SDL_RWFromConstMem(twinfire_font, static_cast<int>(twinfire_font_end - twinfire_font));
  // 96 dots per inch both ways: 12 points become 16 pixels.
  TTF_Font* font = data ? TTF_OpenFontDPIRW(data, 1, points, 96, 96) : nullptr;
  if (!font) throw std::runtime_error(std::string("TTF_OpenFont: ") + TTF_GetError());
  return fonts_.emplace(points, font).first->second;
}

TGlyph TTtfFont::Rasterize(char c, int points) {
  TTF_Font* font = Font(points);
  // Through unsigned char, so bytes above 127 become codes 128 to 255, not negative ones.
  const auto code = static_cast<Uint16>(static_cast<unsigned char>(c));
  TGlyph glyph;
  int minx = 0, maxx = 0, miny = 0, maxy = 0;
  if (TTF_GlyphMetrics(font, code, &minx, &maxx, &miny, &maxy, &glyph.Advance) != 0)
    throw std::runtime_error(std::string("TTF_GlyphMetrics: ") + TTF_GetError());
  // Solid rendering gives an 8-bit palettised surface whose background is index 0, so any other
  // index is ink.
  SDL_Surface* image = TTF_RenderGlyph_Solid(font, code, SDL_Color{255, 255, 255, 255});
  if (!image) {  // a blank such as the space has no pixels to show
    glyph.Height = TTF_FontHeight(font);
    return glyph;
  }
  glyph.Width = image->w;
  glyph.Height = image->h;
  // Multiplied as size_t, so a large surface cannot overflow int.
  glyph.Ink.resize(static_cast<std::size_t>(image->w) * image->h);
  SDL_LockSurface(image);
  for (int y = 0; y < image->h; ++y) {
    // Rows are `pitch` bytes apart, which may be more than the width.
    const auto* row = static_cast<const Uint8*>(image->pixels) + y * image->pitch;
    for (int x = 0; x < image->w; ++x) glyph.Ink[y * image->w + x] = row[x] != 0;
  }
  SDL_UnlockSurface(image);
  SDL_FreeSurface(image);
  return glyph;
}
