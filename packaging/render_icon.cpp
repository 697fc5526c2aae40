// twinfire-icon: writes player 1's built-in plane as a square RGBA PNG icon,
// nearest-neighbour scaled, or as a scalable SVG icon, so the desktop icon is the
// very picture the game draws.
#include <algorithm>
#include <charconv>
#include <iostream>
#include <stdexcept>
#include <string>
#include <string_view>

#include "engine/png.h"
#include "engine/save_file.h"
#include "sprites/catalogue.h"
#include "svg_icon.h"

namespace {

// Picks for each icon pixel the picture pixel under its centre. A picture that is
// not square keeps its proportions and stands centred, with transparent margins.
// The icon's pixels carry their alpha in the top byte (0xAARRGGBB).
TSurface Render(const TPictureCollectionItem& picture, int size) {
  TSurface icon(size, size);  // cleared: transparent
  const int longest = std::max(picture.Width(), picture.Height());
  const int left = (longest - picture.Width()) / 2, top = (longest - picture.Height()) / 2;
  for (int y = 0; y < size; ++y) {
    TColor* row = icon.Row(y);
    for (int x = 0; x < size; ++x) {
      const int px = (2 * x + 1) * longest / (2 * size) - left;
      const int py = (2 * y + 1) * longest / (2 * size) - top;
      const bool inside = px >= 0 && py >= 0 && px < picture.Width() && py < picture.Height();
      if (inside && picture.Mask().Opaque(px, py)) row[x] = 0xFF000000u | picture.Pixel(px, py);
    }
  }
  return icon;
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
    SaveFile(argv[2], EncodePng(Render(*pictures.ImageAt(0), size), TPngChannels::Rgba));
    return 0;
  } catch (const std::exception& error) {
    std::cerr << "twinfire-icon: " << error.what() << '\n';
    return 1;
  }
}
