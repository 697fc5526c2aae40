// DrawAll: which sprites reach the back surface, where, and in which order.
#include <gtest/gtest.h>

#include "engine/picture.h"
#include "engine/sprite.h"

namespace {

constexpr TColor kRed = RGB(255, 0, 0), kBlue = RGB(0, 0, 255);

// A 4 x 3 picture in one colour with a transparent top-left pixel.
TPicture Block(TColor colour) {
  TPicture picture{4, 3, std::vector<TColor>(12, colour)};
  picture.Pixels[0] = clFuchsia;
  return picture;
}

class Drawing : public ::testing::Test {
 protected:
  Drawing() {
    items.Add("red", Block(kRed));
    items.Add("blue", Block(kBlue));
    items.SetPrepared(true);
    engine.SetSurface(&surface);
  }
  TImageSprite* Sprite(const char* image, double x, double y) {
    auto* sprite = new TImageSprite(&engine);
    sprite->Image = items.FindImage(image);
    sprite->Width = sprite->Image->Width();
    sprite->Height = sprite->Image->Height();
    sprite->X = x;
    sprite->Y = y;
    return sprite;
  }
  int Count(TColor colour) const {
    int n = 0;
    for (int y = 0; y < surface.Height(); ++y)
      for (int x = 0; x < surface.Width(); ++x) n += surface.Pixel(x, y) == colour;
    return n;
  }

  TPictureCollection items;
  TSurface surface{640, 480};
  TSpriteEngine engine;
};

TEST_F(Drawing, TransparentPixelsShowWhatIsUnderneathAndTheOlderSpriteCoversTheNewer) {
  surface.Fill(RGB(9, 9, 9));
  Sprite("red", 10, 10);
  Sprite("blue", 11, 10);  // newer, same Z: drawn first, under the red one
  engine.DrawAll();
  EXPECT_EQ(surface.Pixel(10, 10), RGB(9, 9, 9));  // red's transparent corner, nothing under it
  EXPECT_EQ(surface.Pixel(11, 10), kRed);          // red's second pixel covers blue's corner
  EXPECT_EQ(surface.Pixel(12, 11), kRed);
  EXPECT_EQ(surface.Pixel(14, 11), kBlue);  // only blue reaches column 14
}

TEST_F(Drawing, AFillColoursEveryPixel) {
  // Colours whose four bytes are alike take another way than the others.
  for (const TColor colour : {TColor{0}, RGB(9, 9, 9), RGB(1, 2, 3), kRed, TColor{0xFFFFFFFF}}) {
    surface.Fill(kBlue);
    surface.Fill(colour);
    EXPECT_EQ(Count(colour), 640 * 480) << std::hex << colour;
  }
}

TEST_F(Drawing, HigherZIsDrawnOnTop) {
  Sprite("red", 10, 10)->SetZ(2);
  Sprite("blue", 10, 10);
  engine.DrawAll();
  EXPECT_EQ(surface.Pixel(12, 11), kRed);
}

TEST_F(Drawing, BoundsAreTruncatedTowardZeroAndClippedAtEveryEdge) {
  const struct {
    double x, y;
    int visible;  // red pixels on the surface
  } cases[] = {
      {-0.5, 10, 11},                                // drawn at 0, not -1
      {-0.9, -0.9, 11},  {-3, 10, 3},  {-4, 10, 0},  // right edge on x = 0: not drawn
      {638, 10, 5},      {640, 10, 0}, {10, -2, 4}, {10, -79.5, 0}, {10, -3, 0},  // bottom = 0
      {10, 478, 7},      {10, 480, 0},                                            // top = 480
      {637.5, 478.5, 5},
  };
  for (const auto& c : cases) {
    TSpriteEngine fresh;
    fresh.SetSurface(&surface);
    surface.Fill(0);
    auto* sprite = new TImageSprite(&fresh);
    sprite->Image = items.FindImage("red");
    sprite->Width = 4;
    sprite->Height = 3;
    sprite->X = c.x;
    sprite->Y = c.y;
    std::vector<const TSprite*> drawn;
    fresh.OnDraw = [&](const TSprite& s) { drawn.push_back(&s); };
    fresh.DrawAll();
    EXPECT_EQ(Count(kRed), c.visible) << c.x << "," << c.y;
    EXPECT_EQ(drawn.size(), c.visible ? 1u : 0u) << c.x << "," << c.y;
  }
}

TEST_F(Drawing, KilledSpritesAreNotDrawnAfterSweep) {
  Sprite("red", 10, 10)->Kill();
  engine.Sweep();
  engine.DrawAll();
  EXPECT_EQ(Count(kRed), 0);
}

TEST_F(Drawing, CullingRectangleIsTheSurfaceAtTheTimeDrawingBegan) {
  Sprite("red", 700, 10);
  surface.Resize(800, 600);  // the window grew; the engine still culls at 640 x 480
  engine.DrawAll();
  EXPECT_EQ(Count(kRed), 0);
}

}  // namespace
