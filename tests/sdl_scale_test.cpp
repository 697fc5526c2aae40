// The enlarged picture: where it goes, and that every window pixel shows the
// picture pixel it covers or black, whatever the window's pixel format.
#include "host/sdl/sdl_scale.h"

#include <gtest/gtest.h>

namespace {

struct TFitCase {
  int WindowWidth, WindowHeight;
  TPlacement Expected;
};

TEST(FitPicture, TheLargestWholeScaleThatFitsCentred) {
  const TFitCase cases[] = {
      {640, 480, {1, 0, 0}},       {1024, 768, {1, 192, 144}}, {1280, 960, {2, 0, 0}},
      {1600, 1200, {2, 160, 120}}, {1920, 1080, {2, 320, 60}}, {3840, 2160, {4, 640, 120}},
      {600, 400, {1, -20, -40}},  // too small: 1:1, cut evenly on every side
  };
  for (const TFitCase& c : cases)
    EXPECT_EQ(FitPicture(c.WindowWidth, c.WindowHeight, 640, 480), c.Expected)
        << c.WindowWidth << " x " << c.WindowHeight;
}

TEST(FittingScale, TheLargestScaleUpToTheOneAskedForWhoseWindowFitsTheDisplay) {
  const struct {
    int Asked, DisplayWidth, DisplayHeight, Expected;
  } cases[] = {
      {8, 1024, 768, 1},  {8, 1600, 1200, 2}, {8, 1920, 1040, 2},  // a task bar's height less
      {2, 1600, 1200, 2}, {3, 1920, 1440, 3}, {8, 5120, 3840, 8},
      {4, 2560, 1400, 2},                    // the height decides
      {2, 800, 600, 1},   {1, 320, 200, 1},  // never less than 1:1
  };
  for (const auto& c : cases)
    EXPECT_EQ(FittingScale(c.Asked, 640, 480, c.DisplayWidth, c.DisplayHeight), c.Expected)
        << c.Asked << " on " << c.DisplayWidth << " x " << c.DisplayHeight;
}

struct TShowCase {
  Uint32 Format;
  TPlacement Placement;
};

TEST(ShowPicture, EveryWindowPixelShowsThePicturePixelItCoversOrBlack) {
  TSurface picture(3, 2);
  for (int y = 0; y < 2; ++y)
    for (int x = 0; x < 3; ++x) picture.Row(y)[x] = RGB(10 + x, 20 + y, 200);
  const TShowCase cases[] = {
      {SDL_PIXELFORMAT_RGB888, {2, 1, 1}},    // straight on the window's pixels
      {SDL_PIXELFORMAT_ARGB8888, {2, 1, 1}},  // through the spare surface
      {SDL_PIXELFORMAT_RGB888, {3, 0, 0}},   {SDL_PIXELFORMAT_RGB888, {1, 2, 3}},
      {SDL_PIXELFORMAT_RGB888, {4, -2, -1}},  // bigger than the window: cut
  };
  SDL_Surface* spare = nullptr;
  for (const TShowCase& c : cases) {
    SDL_Surface* window = SDL_CreateRGBSurfaceWithFormat(0, 10, 8, 32, c.Format);
    SDL_FillRect(window, nullptr, SDL_MapRGB(window->format, 99, 99, 99));
    ShowPicture(picture, c.Placement, window, spare);
    const TPlacement& p = c.Placement;
    for (int y = 0; y < window->h; ++y) {
      for (int x = 0; x < window->w; ++x) {
        const int px = x - p.Left, py = y - p.Top;
        const bool on = px >= 0 && py >= 0 && px < 3 * p.Scale && py < 2 * p.Scale;
        Uint8 r, g, b;
        SDL_GetRGB(static_cast<Uint32*>(window->pixels)[y * window->pitch / 4 + x], window->format,
                   &r, &g, &b);
        const TColor expected = on ? picture.Row(py / p.Scale)[px / p.Scale] : RGB(0, 0, 0);
        ASSERT_EQ(RGB(r, g, b), expected) << "scale " << p.Scale << " at " << x << ", " << y;
      }
    }
    SDL_FreeSurface(window);
  }
  SDL_FreeSurface(spare);
}

}  // namespace
