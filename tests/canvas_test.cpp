// Text on the canvas: the built-in glyphs in place, cut at every edge of the
// surface, one after the other by their advance; and a text the status font
// cannot show refused whole, with what is missing named.
#include "engine/canvas.h"

#include <gtest/gtest.h>

#include <stdexcept>
#include <string>

#include "engine/status_font.h"

namespace {

// No two of these colours are alike, so a failure message tells paper, ink and brush apart.
constexpr TColor kPaper = RGB(1, 2, 3), kInk = RGB(200, 0, 0), kBrush = RGB(0, 0, 200);

// What a surface of kPaper shows with `c` drawn at (left, top), the box of the
// glyph filled with `box` where it has no ink (kPaper for a clear brush).
TSurface Expected(int width, int height, char c, int left, int top, TColor box) {
  TSurface surface(width, height);
  surface.Fill(kPaper);
  const TGlyph& glyph = *StatusGlyph(kStatusFontPoints, c);
  for (int y = 0; y < height; ++y)
    for (int x = 0; x < width; ++x) {
      // gx and gy are the pixel's place inside the glyph; with left -6, x 0 is column 6 of the
      // glyph. Pixels outside the glyph's box stay kPaper.
      const int gx = x - left, gy = y - top;
      if (gx >= 0 && gy >= 0 && gx < glyph.Width && gy < glyph.Height)
        surface.Row(y)[x] = glyph.Ink(gx, gy) ? kInk : box;
    }
  return surface;
}

void ExpectSame(const TSurface& got, const TSurface& want) {
  // Counts every pixel that differs but reports only the first five. A glyph drawn in the wrong
  // place then gives one count, not hundreds of failures.
  int wrong = 0;
  for (int y = 0; y < want.Height(); ++y)
    for (int x = 0; x < want.Width(); ++x)
      if (got.Pixel(x, y) != want.Pixel(x, y) && ++wrong <= 5)
        ADD_FAILURE() << "(" << x << ", " << y << "): " << std::hex << got.Pixel(x, y) << ", not "
                      << want.Pixel(x, y);
  EXPECT_EQ(wrong, 0);
}

struct TCanvasTest : ::testing::Test {
  TCanvasTest() {
    surface.Fill(kPaper);
    canvas.Font.Size = kStatusFontPoints;
    canvas.Font.Color = kInk;
    // The brush is clear by default, so text only inks. Tests that want the box filled set bsSolid
    // themselves.
    canvas.Brush.Style = TBrushStyle::bsClear;
  }
  TSurface surface{24, 20};
  // These are declared before canvas, which is built from pointer, so both exist by the time
  // canvas is constructed.
  TSurface* pointer = &surface;
  TCanvas canvas{pointer};
};

struct TPlace {
  int x, y;
};

// Lets gtest print a failing place as (x, y) rather than as raw bytes.
void PrintTo(const TPlace& place, std::ostream* out) {
  *out << "(" << place.x << ", " << place.y << ")";
}

class GlyphPlacement : public TCanvasTest, public ::testing::WithParamInterface<TPlace> {};

// 'W' is the widest letter; it is 16 rows high on a surface 20 high.
TEST_P(GlyphPlacement, DrawsTheInkThatLiesOnTheSurface) {
  const auto [x, y] = GetParam();
  canvas.TextOut(x, y, "W");
  ExpectSame(surface, Expected(24, 20, 'W', x, y, kPaper));
}

// The places are one inside, some cut at the left, top or bottom right, and some wholly outside.
// (24, 0) and (0, 20) start just past the right and bottom edges, so nothing should be drawn
// there.
INSTANTIATE_TEST_SUITE_P(Edges, GlyphPlacement,
                         ::testing::Values(TPlace{3, 2}, TPlace{-6, 0}, TPlace{0, -9},
                                           TPlace{17, 10}, TPlace{-6, -9}, TPlace{-40, 0},
                                           TPlace{0, -40}, TPlace{24, 0}, TPlace{0, 20},
                                           TPlace{1000, 1000}, TPlace{-1000, -1000}),
                         [](const auto& info) {
                           auto name = [](int v) {
                             // Test names cannot hold a minus sign, so (-6, 0) becomes AtMinus6_0.
                             return (v < 0 ? "Minus" : "") + std::to_string(v < 0 ? -v : v);
                           };
                           return "At" + name(info.param.x) + "_" + name(info.param.y);
                         });

TEST_F(TCanvasTest, ASolidBrushFillsTheGlyphsBoxBehindTheInk) {
  canvas.Brush.Style = TBrushStyle::bsSolid;
  canvas.Brush.Color = kBrush;
  // Top -3 cuts off the glyph's first three rows. The brush colour fills the rest of the box
  // wherever there is no ink.
  canvas.TextOut(5, -3, "g");
  ExpectSame(surface, Expected(24, 20, 'g', 5, -3, kBrush));
}

TEST_F(TCanvasTest, EachGlyphStandsOneAdvanceRightOfTheOneBefore) {
  canvas.TextOut(2, 1, "-1");
  const int advance = StatusGlyph(kStatusFontPoints, '-')->Advance;
  TSurface want = Expected(24, 20, '-', 2, 1, kPaper);
  const TSurface second = Expected(24, 20, '1', 2 + advance, 1, kPaper);
  // Only the second glyph's non-paper pixels are laid over the first. Where the two boxes overlap,
  // the second's paper does not wipe out the first's ink.
  for (int y = 0; y < 20; ++y)
    for (int x = 0; x < 24; ++x)
      if (second.Pixel(x, y) != kPaper) want.Row(y)[x] = second.Pixel(x, y);
  ExpectSame(surface, want);
}

struct TMissing {
  const char* name;
  int points;
  std::string text;
  const char* says;
};

// Sizes other than 10, and characters below space, DEL, characters above 0x7F and an embedded NUL.
// The NUL string is built with its length so that the 'B' after it survives.
const TMissing kMissing[] = {
    {"DefaultSize", 8, "Ase 1", "TextOut: no built-in font of 8 points (only 10)"},
    {"LargerSize", 12, "Ase 1", "TextOut: no built-in font of 12 points (only 10)"},
    {"ControlCharacter", 10, "Ase\x01", "TextOut: no built-in glyph for the character 0x01"},
    {"Delete", 10, "Ase 1\x7f", "TextOut: no built-in glyph for the character 0x7F"},
    {"Latin1", 10, "Ty\xf6", "TextOut: no built-in glyph for the character 0xF6"},
    {"Nul", 10, std::string("A\0B", 3), "TextOut: no built-in glyph for the character 0x00"},
};

void PrintTo(const TMissing& missing, std::ostream* out) { *out << missing.name; }

class MissingGlyph : public TCanvasTest, public ::testing::WithParamInterface<TMissing> {};

TEST_P(MissingGlyph, IsNamedAndNothingIsDrawn) {
  const TMissing& missing = GetParam();
  canvas.Font.Size = missing.points;
  // The bad character comes after drawable ones such as 'A', yet the surface must stay all paper.
  // So the whole text is checked before anything is drawn.
  try {
    canvas.TextOut(0, 0, missing.text);
    ADD_FAILURE() << "drawn";
  } catch (const std::runtime_error& error) {
    EXPECT_STREQ(error.what(), missing.says);
  }
  TSurface blank(24, 20);
  blank.Fill(kPaper);
  ExpectSame(surface, blank);
}

// Each case is named by its name field, so a failure reads as MissingGlyph, for example
// Status/MissingGlyph.Latin1.
INSTANTIATE_TEST_SUITE_P(Status, MissingGlyph, ::testing::ValuesIn(kMissing),
                         [](const auto& info) { return std::string(info.param.name); });

}  // namespace
