// twinfire-icon: writes player 1's built-in plane as a square RGBA PNG icon,
// nearest-neighbour scaled, so the desktop icon is the very picture the game draws;
// or, for Windows, an .ico holding one such PNG per size.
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
#include <vector>

#include "sprites/catalogue.h"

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

using TSurfacePtr = std::unique_ptr<SDL_Surface, decltype(&SDL_FreeSurface)>;

TSurfacePtr Icon(const TPictureCollectionItem& picture, int size) {
  TSurfacePtr icon(SDL_CreateRGBSurfaceWithFormat(0, size, size, 32, SDL_PIXELFORMAT_RGBA32),
                   SDL_FreeSurface);
  if (!icon) throw std::runtime_error(SDL_GetError());
  Render(picture, *icon);
  return icon;
}

// An .ico file: a directory of the images, then each image as a whole PNG file
// (which Windows reads in icons since Vista). The directory is written last, once
// the PNGs' lengths are known.
void SaveIco(const TPictureCollectionItem& picture, const std::vector<int>& sizes, SDL_RWops& out) {
  const Sint64 directory_bytes = 6 + 16 * static_cast<Sint64>(sizes.size());
  std::vector<Sint64> starts;
  SDL_RWseek(&out, directory_bytes, RW_SEEK_SET);
  for (const int size : sizes) {
    starts.push_back(SDL_RWtell(&out));
    if (IMG_SavePNG_RW(Icon(picture, size).get(), &out, 0) != 0)
      throw std::runtime_error(SDL_GetError());
  }
  starts.push_back(SDL_RWtell(&out));
  SDL_RWseek(&out, 0, RW_SEEK_SET);
  bool written = SDL_WriteLE16(&out, 0) && SDL_WriteLE16(&out, 1) &&  // reserved, type icon
                 SDL_WriteLE16(&out, static_cast<Uint16>(sizes.size()));
  for (std::size_t i = 0; i < sizes.size(); ++i) {
    const auto side = static_cast<Uint8>(sizes[i] >= 256 ? 0 : sizes[i]);  // 0 means 256
    written = written && SDL_WriteU8(&out, side) && SDL_WriteU8(&out, side) &&
              SDL_WriteU8(&out, 0) && SDL_WriteU8(&out, 0) &&       // no palette, reserved
              SDL_WriteLE16(&out, 1) && SDL_WriteLE16(&out, 32) &&  // planes, bits per pixel
              SDL_WriteLE32(&out, static_cast<Uint32>(starts[i + 1] - starts[i])) &&
              SDL_WriteLE32(&out, static_cast<Uint32>(starts[i]));
  }
  if (!written) throw std::runtime_error(SDL_GetError());
}

void Save(const TPictureCollectionItem& picture, const std::vector<int>& sizes,
          const std::string& path) {
  if (!path.ends_with(".ico")) {
    if (IMG_SavePNG(Icon(picture, sizes.front()).get(), path.c_str()) != 0)
      throw std::runtime_error(SDL_GetError());
    return;
  }
  SDL_RWops* out = SDL_RWFromFile(path.c_str(), "wb");
  if (!out) throw std::runtime_error(SDL_GetError());
  try {
    SaveIco(picture, sizes, *out);
  } catch (...) {
    SDL_RWclose(out);
    throw;
  }
  if (SDL_RWclose(out) != 0) throw std::runtime_error(SDL_GetError());
}

}  // namespace

int main(int argc, char** argv) {
  const bool ico = argc >= 3 && std::string_view(argv[argc - 1]).ends_with(".ico");
  if (argc < 3 || (argc > 3 && !ico)) {
    std::cerr << "usage: twinfire-icon SIZE OUT.png | twinfire-icon SIZE... OUT.ico\n";
    return 2;
  }
  try {
    std::vector<int> sizes;
    for (int i = 1; i < argc - 1; ++i) sizes.push_back(ParseSize(argv[i]));
    TPictureCollection pictures;
    LoadCatalogue(pictures);
    const std::string path = argv[argc - 1];
    try {
      Save(*pictures.ImageAt(0), sizes, path);
    } catch (const std::exception& error) {
      throw std::runtime_error("cannot write " + path + ": " + error.what());
    }
    return 0;
  } catch (const std::exception& error) {
    std::cerr << "twinfire-icon: " << error.what() << '\n';
    return 1;
  }
}
