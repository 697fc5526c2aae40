// The status font built into the program is still what SDL2_ttf draws from the
// font file: every glyph made again and compared with the table, pixel by pixel.
#include "engine/status_font.h"

#include <gtest/gtest.h>

#include <string>

#include "ttf_glyphs.h"

namespace {

TEST(StatusFont, EveryGlyphIsWhatSdl2TtfDrawsFromTheFont) {
  TTtfGlyphs font(TWINFIRE_FONT_FILE, kStatusFontPoints);
  for (char c = kFirstGlyph; c <= kLastGlyph; ++c) {
    SCOPED_TRACE(std::string("character '") + c + "'");
    const TRasterGlyph drawn = font.Rasterize(c);
    const TGlyph* built_in = StatusGlyph(kStatusFontPoints, c);
    ASSERT_NE(built_in, nullptr);
    EXPECT_EQ(built_in->Advance, drawn.Advance);
    ASSERT_EQ(built_in->Width, drawn.Width);
    ASSERT_EQ(built_in->Height, drawn.Height);
    std::string want, got;  // the glyphs as pictures, so that a failure shows the difference
    for (int y = 0; y < drawn.Height; ++y) {
      for (int x = 0; x < drawn.Width; ++x) {
        want += drawn.Ink[y * drawn.Width + x] ? '#' : '.';
        got += built_in->Ink(x, y) ? '#' : '.';
      }
      want += '\n';
      got += '\n';
    }
    EXPECT_EQ(got, want);
  }
}

}  // namespace
