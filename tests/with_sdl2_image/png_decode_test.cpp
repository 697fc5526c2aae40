// The PNG encoder against an independent decoder (SDL2_image, which reads with
// libpng and checks every chunk's CRC): every pixel comes back, in pictures whose
// data fills one stored deflate block exactly, two exactly, or spills over.
#include <SDL.h>
#include <SDL_image.h>
#include <gtest/gtest.h>

#include <cstdint>
#include <memory>
#include <string>
#include <vector>

#include "engine/png.h"

namespace {

struct TRoundTrip {
  const char* name;
  int width, height;
  TPngChannels channels;
};

// Stored blocks hold 65535 bytes; a row is 1 filter byte and 3 or 4 bytes a pixel.
const TRoundTrip kRoundTrips[] = {
    {"OnePixel", 1, 1, TPngChannels::Rgb},          {"SmallRgba", 7, 3, TPngChannels::Rgba},
    {"OneFullBlock", 1456, 15, TPngChannels::Rgb},   // 15 x (1 + 3 x 1456) = 65535
    {"TwoFullBlocks", 1456, 30, TPngChannels::Rgb},  // 131070
    {"OneByteMore", 16384, 1, TPngChannels::Rgba},   // 65537
    {"Screenshot", 640, 480, TPngChannels::Rgb},     // 14 blocks and a part
    {"LargeIcon", 128, 128, TPngChannels::Rgba},
};

// Every channel varies, and the alpha (or the ignored top byte) takes every value.
TColor Pattern(int x, int y) {
  const auto v = static_cast<std::uint32_t>(x * 7919 + y * 104729);
  return (v * 2654435761u) ^ (v << 7);
}

void PrintTo(const TRoundTrip& trip, std::ostream* out) { *out << trip.name; }

using TSdlSurface = std::unique_ptr<SDL_Surface, decltype(&SDL_FreeSurface)>;

class PngRoundTrip : public ::testing::TestWithParam<TRoundTrip> {};

TEST_P(PngRoundTrip, TheDecoderGetsEveryPixelBack) {
  const TRoundTrip& trip = GetParam();
  TSurface surface(trip.width, trip.height);
  for (int y = 0; y < trip.height; ++y)
    for (int x = 0; x < trip.width; ++x) surface.Row(y)[x] = Pattern(x, y);
  const std::vector<std::uint8_t> png = EncodePng(surface, trip.channels);

  TSdlSurface loaded(IMG_Load_RW(SDL_RWFromConstMem(png.data(), static_cast<int>(png.size())), 1),
                     SDL_FreeSurface);
  ASSERT_TRUE(loaded) << IMG_GetError();
  const bool alpha = trip.channels == TPngChannels::Rgba;
  EXPECT_EQ(SDL_ISPIXELFORMAT_ALPHA(loaded->format->format), alpha);
  TSdlSurface argb(SDL_ConvertSurfaceFormat(loaded.get(), SDL_PIXELFORMAT_ARGB8888, 0),
                   SDL_FreeSurface);
  ASSERT_TRUE(argb) << SDL_GetError();
  ASSERT_EQ(argb->w, trip.width);
  ASSERT_EQ(argb->h, trip.height);
  int wrong = 0;
  for (int y = 0; y < trip.height; ++y) {
    const auto* row = reinterpret_cast<const std::uint32_t*>(
        static_cast<const std::uint8_t*>(argb->pixels) + y * argb->pitch);
    for (int x = 0; x < trip.width; ++x) {
      const TColor want = alpha ? Pattern(x, y) : (Pattern(x, y) | 0xFF000000u);
      if (row[x] != want && ++wrong <= 5)
        ADD_FAILURE() << "(" << x << ", " << y << "): " << std::hex << row[x] << ", not " << want;
    }
  }
  EXPECT_EQ(wrong, 0);
}

INSTANTIATE_TEST_SUITE_P(Png, PngRoundTrip, ::testing::ValuesIn(kRoundTrips),
                         [](const auto& info) { return std::string(info.param.name); });

TEST(PngDecode, ADamagedChunkIsRefused) {
  TSurface surface(4, 4);
  std::vector<std::uint8_t> png = EncodePng(surface, TPngChannels::Rgb);
  png[png.size() - 30] ^= 0x01;  // a pixel byte inside IDAT: its CRC no longer matches
  TSdlSurface loaded(IMG_Load_RW(SDL_RWFromConstMem(png.data(), static_cast<int>(png.size())), 1),
                     SDL_FreeSurface);
  EXPECT_FALSE(loaded);
}

}  // namespace
