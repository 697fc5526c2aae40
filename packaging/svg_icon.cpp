/*
 * Builds the icon's SVG text and writes it through SaveFile. SvgIcon scans each row left to right,
 * and each run of opaque pixels of one colour becomes a one-pixel-high rectangle made by Rect.
 * Transparent pixels give nothing, so the drawing stays clear there.
 */
#include "svg_icon.h"

#include <algorithm>
#include <cstdint>
#include <cstdio>
#include <vector>

#include "io/save_file.h"

namespace {

std::string Rect(int x, int y, int width, TColor colour) {
  char text[96];
  // Only the low 24 bits are printed, so the fill is always exactly six hex digits.
  std::snprintf(text, sizeof text,
                "<rect x=\"%d\" y=\"%d\" width=\"%d\" height=\"1\" fill=\"#%06x\"/>\n", x, y, width,
                static_cast<unsigned>(colour & 0xffffff));
  return text;
}

}  // namespace

std::string SvgIcon(const TPictureCollectionItem& picture) {
  const int longest = std::max(picture.Width(), picture.Height());
  // For example, a 30 x 20 picture gives longest 30, left 0 and top 5, so the view box is "0 -5 30
  // 30".
  const int left = (longest - picture.Width()) / 2, top = (longest - picture.Height()) / 2;
  const std::string side = std::to_string(longest);
  // The view box moves the picture's own coordinates into the middle of the square.
  std::string svg =
      "<?xml version=\"1.0\" encoding=\"UTF-8\"?>\n"
      "<svg xmlns=\"http://www.w3.org/2000/svg\" width=\"" +
      side + "\" height=\"" + side + "\" viewBox=\"" + std::to_string(-left) + ' ' +
      std::to_string(-top) + ' ' + side + ' ' + side + "\" shape-rendering=\"crispEdges\">\n";
  for (int y = 0; y < picture.Height(); ++y) {
    for (int x = 0; x < picture.Width();) {
      if (!picture.Mask().Opaque(x, y)) {
        ++x;
        continue;
      }
      const TColor colour = picture.Pixel(x, y);
      // The run grows while the pixels stay opaque and of one colour: colours A A B starting at x
      // give a width-2 rectangle, and x then moves to B.
      int end = x + 1;
      while (end < picture.Width() && picture.Mask().Opaque(end, y) &&
             picture.Pixel(end, y) == colour)
        ++end;
      svg += Rect(x, y, end - x, colour);
      x = end;
    }
  }
  return svg + "</svg>\n";
}

void WriteSvgIcon(const TPictureCollectionItem& picture, const char* path) {
  const std::string svg = SvgIcon(picture);
  SaveFile(path, std::vector<std::uint8_t>(svg.begin(), svg.end()));
}
