#pragma once
// PNG pictures of surfaces, made without a compression library: the image data
// goes in stored (uncompressed) deflate blocks, which every PNG reader accepts.
#include <cstdint>
#include <vector>

#include "pixels/surface.h"

enum class TPngChannels {
  Rgb,   // 8-bit RGB; the pixels' top byte is ignored
  Rgba,  // 8-bit RGBA, the alpha taken from the pixels' top byte (0xAARRGGBB)
};

// The bytes of a PNG file of `surface`, which must have at least one pixel.
std::vector<std::uint8_t> EncodePng(const TSurface& surface, TPngChannels channels);
