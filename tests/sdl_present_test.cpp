// What the SDL host shows is the back surface, whether the frame was drawn on the
// window's own pixels or in memory of the back surface's own and copied over.
// SDL's "dummy" video driver gives a window surface without a display.
#include <gtest/gtest.h>

#include "host/sdl/sdl_presentation.h"
#include "host/sdl/sdl_window.h"

namespace {

class SdlPresent : public ::testing::Test {
 protected:
  // It stays set: no other test opens a window.
  static void SetUpTestSuite() { SDL_setenv("SDL_VIDEODRIVER", "dummy", 1); }

  // The dummy display reports no refresh rate: the window's surface, as on a virtual display.
  explicit SdlPresent(EPresentation presentation = EPresentation::Auto)
      : window({"TwinFire test", 0, 0, 640, 480}, {}), host(window, presentation) {
    host.CreateDrawing();
  }
  SDL_Surface* Window() { return SDL_GetWindowSurface(window.Sdl()); }
  TColor Shown(int x, int y) {
    SDL_Surface* window = Window();
    const auto* row = reinterpret_cast<const TColor*>(static_cast<const char*>(window->pixels) +
                                                      y * window->pitch);
    return row[x] & 0xFFFFFF;
  }

  TSdlWindow window;
  TSdlPresentation host;
  TSurface back{0, 0};
};

TEST_F(SdlPresent, ABackSurfaceOfTheWindowsSizeIsDrawnOnTheWindowsPixels) {
  host.MakeBackSurface(back, 640, 480);
  EXPECT_EQ(back.Row(0), Window()->pixels);
  back.Fill(RGB(1, 2, 3));
  back.Row(479)[639] = RGB(200, 100, 50);
  host.Present(back);
  EXPECT_EQ(Shown(0, 0), RGB(1, 2, 3));
  EXPECT_EQ(Shown(639, 479), RGB(200, 100, 50));
}

TEST_F(SdlPresent, ABackSurfaceOfAnotherSizeHasPixelsOfItsOwnAndIsCopied) {
  host.MakeBackSurface(back, 300, 200);
  EXPECT_NE(back.Row(0), Window()->pixels);
  EXPECT_EQ(back.Width(), 300);
  back.Fill(RGB(7, 8, 9));
  host.Present(back);
  EXPECT_EQ(Shown(299, 199), RGB(7, 8, 9));
  EXPECT_EQ(Shown(300, 200), 0u);
}

TEST_F(SdlPresent, AfterTheDrawingIsReleasedTheBackSurfaceHasPixelsOfItsOwnAgain) {
  host.MakeBackSurface(back, 640, 480);
  back.Fill(RGB(4, 4, 4));
  host.ReleaseDrawing();
  EXPECT_NE(back.Row(0), Window()->pixels);
  EXPECT_EQ(back.Width(), 640);
  EXPECT_EQ(back.Pixel(0, 0), 0u);  // cleared: the window's pixels went with the window
}

TEST_F(SdlPresent, AutoUnderADisplayWithoutARefreshRateUsesTheWindowsSurface) {
  EXPECT_FALSE(host.OnVsync());
}

// A renderer that waits for the vertical blank needs a display that can make one.
class SdlForcedVsync : public SdlPresent {
 protected:
  SdlForcedVsync() : SdlPresent(EPresentation::Vsync) {}
};

TEST_F(SdlForcedVsync, WithoutARendererItFallsBackToTheWindowsSurface) {
  EXPECT_FALSE(host.OnVsync());
  host.MakeBackSurface(back, 640, 480);
  EXPECT_EQ(back.Row(0), Window()->pixels);
}

TEST(Surface, ACopyOfABorrowingSurfaceHasPixelsOfItsOwn) {
  TColor pixels[6] = {1, 2, 3, 4, 5, 6};
  TSurface surface(0, 0);
  surface.Borrow(pixels, 3, 2);
  surface.Row(1)[2] = 60;
  EXPECT_EQ(pixels[5], 60u);
  TSurface copy = surface;
  surface.Fill(0);
  EXPECT_EQ(copy.Width(), 3);
  EXPECT_EQ(copy.Pixel(0, 0), 1u);
  EXPECT_EQ(copy.Pixel(2, 1), 60u);
  copy = surface;
  EXPECT_EQ(copy.Pixel(2, 1), 0u);
  EXPECT_NE(copy.Row(0), pixels);
}

}  // namespace
