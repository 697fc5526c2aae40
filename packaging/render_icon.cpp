// twinfire-icon: writes player 1's built-in plane as a square RGBA PNG icon,
// nearest-neighbour scaled, or as a scalable SVG icon, so the desktop icon is the
// very picture the game draws; or, for Windows, an .ico of PNG icons of several sizes.
//
//   twinfire-icon SIZE OUT.png | twinfire-icon scalable OUT.svg | twinfire-icon SIZE... OUT.ico
#include <algorithm>
#include <charconv>
#include <cstddef>
#include <cstdint>
#include <iostream>
#include <stdexcept>
#include <string>
#include <string_view>
#include <vector>

#include "engine/png.h"
#include "io/save_file.h"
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

void Put(std::vector<std::uint8_t>& out, std::size_t value, int bytes) {  // little-endian
  for (int i = 0; i < bytes; ++i) out.push_back(static_cast<std::uint8_t>(value >> (8 * i)));
}

// An .ico file: a directory of the images, then each image as a whole PNG file,
// which Windows reads in icons since Vista.
std::vector<std::uint8_t> EncodeIco(const TPictureCollectionItem& picture,
                                    const std::vector<int>& sizes) {
  std::vector<std::vector<std::uint8_t>> images;
  for (const int size : sizes) {
    if (size > 256) throw std::runtime_error("an icon's images are at most 256 pixels wide");
    images.push_back(EncodePng(Render(picture, size), TPngChannels::Rgba));
  }
  std::vector<std::uint8_t> ico;
  Put(ico, 0, 2);  // reserved
  Put(ico, 1, 2);  // an icon, not a cursor
  Put(ico, images.size(), 2);
  std::size_t offset = 6 + 16 * images.size();
  for (std::size_t i = 0; i < images.size(); ++i) {
    const int side = sizes[i] == 256 ? 0 : sizes[i];  // 0 stands for 256
    Put(ico, side, 1);
    Put(ico, side, 1);
    Put(ico, 0, 2);   // no palette, reserved
    Put(ico, 1, 2);   // colour planes
    Put(ico, 32, 2);  // bits per pixel
    Put(ico, images[i].size(), 4);
    Put(ico, offset, 4);
    offset += images[i].size();
  }
  for (const auto& image : images) ico.insert(ico.end(), image.begin(), image.end());
  return ico;
}

}  // namespace

int main(int argc, char** argv) {
  const bool ico = argc > 2 && std::string_view(argv[argc - 1]).ends_with(".ico");
  if (argc < 3 || (argc > 3 && !ico)) {
    std::cerr << "usage: twinfire-icon SIZE OUT.png | twinfire-icon scalable OUT.svg"
                 " | twinfire-icon SIZE... OUT.ico\n";
    return 2;
  }
  try {
    TPictureCollection pictures;
    LoadCatalogue(pictures);
    const TPictureCollectionItem& plane = *pictures.ImageAt(0);
    if (std::string_view(argv[1]) == "scalable") {
      WriteSvgIcon(plane, argv[2]);
      return 0;
    }
    std::vector<int> sizes;
    for (int i = 1; i < argc - 1; ++i) sizes.push_back(ParseSize(argv[i]));
    SaveFile(argv[argc - 1], ico ? EncodeIco(plane, sizes)
                                 : EncodePng(Render(plane, sizes[0]), TPngChannels::Rgba));
    return 0;
  } catch (const std::exception& error) {
    std::cerr << "twinfire-icon: " << error.what() << '\n';
    return 1;
  }
}
