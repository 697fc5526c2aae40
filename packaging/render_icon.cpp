// twinfire-icon: writes player 1's built-in plane as a square RGBA PNG icon,
// nearest-neighbour scaled, or as a scalable SVG icon, so the desktop icon is the
// very picture the game draws.
#include <SDL.h>
#include <SDL_image.h>

#include <algorithm>
#include <charconv>
#include <cstdint>
#include <iostream>
#include <memory>
#include <stdexcept>
#include <string>
#include <string_view>

#include "sprites/catalogue.h"
#include "svg_icon.h"

namespace {

// Picks for each icon pixel the picture pixel under its centre. A picture that is
// not square keeps its proportions and stands centred, with transparent margins.
void Render(const TPictureCollectionItem& picture, SDL_Surface& icon) {
  const int size = icon.w;
  const int longest = std::max(picture.Width(), picture.Height());
  const int left = (longest - picture.Width()) / 2, top = (longest - picture.Height()) / 2;
  for (int y = 0; y < size; ++y) {
    auto* row = reinterpret_cast<std::uint8_t*>(icon.pixels) + y * icon.pitch;
    for (int x = 0; x < size; ++x) {
      const int px = (2 * x + 1) * longest / (2 * size) - left;
      const int py = (2 * y + 1) * longest / (2 * size) - top;
      std::uint8_t* out = row + 4 * x;  // R, G, B, A in memory order
      const bool inside = px >= 0 && py >= 0 && px < picture.Width() && py < picture.Height();
      if (!inside || !picture.Mask().Opaque(px, py)) {
        out[0] = out[1] = out[2] = out[3] = 0;
        continue;
      }
      const TColor colour = picture.Pixel(px, py);
      out[0] = (colour >> 16) & 0xff;
      out[1] = (colour >> 8) & 0xff;
      out[2] = colour & 0xff;
      out[3] = 0xff;
    }
  }
}

int ParseSize(std::string_view text) {
  int size = 0;
  const auto [end, error] = std::from_chars(text.data(), text.data() + text.size(), size);
  if (error != std::errc{} || end != text.data() + text.size() || size < 1)
    throw std::runtime_error("the size must be a whole number of pixels, not '" +
                             std::string(text) + "'");
  return size;
}

}  // namespace

int main(int argc, char** argv) {
  if (argc != 3) {
    std::cerr << "usage: twinfire-icon SIZE OUT.png | twinfire-icon scalable OUT.svg\n";
    return 2;
  }
  try {
    TPictureCollection pictures;
    LoadCatalogue(pictures);
    if (std::string_view(argv[1]) == "scalable") {
      WriteSvgIcon(*pictures.ImageAt(0), argv[2]);
      return 0;
    }
    const int size = ParseSize(argv[1]);
    std::unique_ptr<SDL_Surface, decltype(&SDL_FreeSurface)> icon(
        SDL_CreateRGBSurfaceWithFormat(0, size, size, 32, SDL_PIXELFORMAT_RGBA32), SDL_FreeSurface);
    if (!icon) throw std::runtime_error(SDL_GetError());
    Render(*pictures.ImageAt(0), *icon);
    if (IMG_SavePNG(icon.get(), argv[2]) != 0)
      throw std::runtime_error(std::string("cannot write ") + argv[2] + ": " + SDL_GetError());
    return 0;
  } catch (const std::exception& error) {
    std::cerr << "twinfire-icon: " << error.what() << '\n';
    return 1;
  }
}
