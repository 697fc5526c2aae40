// The scalable icon: every picture of the catalogue as SVG rectangles, read back cell by cell.
#include "svg_icon.h"

#include <gtest/gtest.h>

#include <algorithm>
#include <cstdio>
#include <sstream>
#include <string>
#include <vector>

#include "sprites/catalogue.h"

namespace {

// One rectangle as read back from the SVG text; `colour` takes the six hex digits of its fill.
struct Rect {
  int x, y, width, height;
  TColor colour;
};

// The rectangles of the drawing, one per line as SvgIcon writes them.
std::vector<Rect> Rects(const std::string& svg) {
  std::vector<Rect> rects;
  std::istringstream lines(svg);
  for (std::string line; std::getline(lines, line);) {
    // Only lines that start with "<rect " are parsed; the header and closing lines of the drawing
    // are skipped.
    if (line.rfind("<rect ", 0) != 0) continue;
    Rect r{};
    unsigned colour = 0;
    int end = 0;
    // The %n is reached only when every literal matched, and it does not count toward `read`; a
    // line with anything after "/>" or a changed attribute leaves `end` at 0 or short of the
    // line's length, so the expectation fails.
    const int read =
        std::sscanf(line.c_str(), R"(<rect x="%d" y="%d" width="%d" height="%d" fill="#%6x"/>%n)",
                    &r.x, &r.y, &r.width, &r.height, &colour, &end);
    EXPECT_TRUE(read == 5 && end == static_cast<int>(line.size())) << line;
    // The rectangle is kept even when its line failed to match, so the checks in the test still
    // report on it.
    r.colour = colour;
    rects.push_back(r);
  }
  return rects;
}

TEST(SvgIcon, EveryPictureReadsBackAsItsOpaquePixelsInTheMiddleOfASquare) {
  TPictureCollection pictures;
  LoadCatalogue(pictures);
  for (int index = 0; index < pictures.Count(); ++index) {
    const TPictureCollectionItem& picture = *pictures.ImageAt(index);
    SCOPED_TRACE("picture " + std::to_string(index));
    const std::string svg = SvgIcon(picture);
    // The picture is centred in a square of its larger side: a 31 by 20 picture gives side 31,
    // left 0 and top 5 (11 / 2 rounded down), so the expected viewBox is "0 -5 31 31" while
    // rectangles keep the picture's own coordinates.
    const int side = std::max(picture.Width(), picture.Height());
    const int left = (side - picture.Width()) / 2, top = (side - picture.Height()) / 2;
    const std::string size = std::to_string(side);
    EXPECT_NE(svg.find("width=\"" + size + "\" height=\"" + size + "\" viewBox=\"" +
                       std::to_string(-left) + ' ' + std::to_string(-top) + ' ' + size + ' ' +
                       size + "\" shape-rendering=\"crispEdges\""),
              std::string::npos)
        << svg.substr(0, 200);

    // What the rectangles paint, in the picture's own coordinates; -1 where nothing is.
    std::vector<long long> cells(static_cast<std::size_t>(picture.Width()) * picture.Height(), -1);
    // Each rectangle must be a single row inside the picture, and no two may cover the same pixel.
    const std::vector<Rect> rects = Rects(svg);
    for (std::size_t i = 0; i < rects.size(); ++i) {
      const Rect& r = rects[i];
      ASSERT_EQ(r.height, 1);
      ASSERT_TRUE(r.x >= 0 && r.y >= 0 && r.width >= 1 && r.x + r.width <= picture.Width() &&
                  r.y < picture.Height())
          << "rect " << i << " at " << r.x << "," << r.y << " width " << r.width;
      // Runs are whole: the next rectangle on the same row does not go on in the same colour.
      if (i + 1 < rects.size() && rects[i + 1].y == r.y && rects[i + 1].x == r.x + r.width) {
        // Only reached when the next rectangle starts exactly where this one ends on the same row;
        // the same colour there would mean a run was split in two.
        EXPECT_NE(rects[i + 1].colour, r.colour) << "rect " << i << " at " << r.x << "," << r.y;
      }
      for (int x = r.x; x < r.x + r.width; ++x) {
        // Row-major: the pixel at (x, y) is cell y * Width + x.
        long long& cell = cells[static_cast<std::size_t>(r.y) * picture.Width() + x];
        ASSERT_EQ(cell, -1) << "pixel " << x << "," << r.y << " drawn twice";
        cell = r.colour;
      }
    }
    // Every opaque pixel must carry its colour, and every transparent one must still be -1,
    // untouched by any rectangle.
    for (int y = 0; y < picture.Height(); ++y) {
      for (int x = 0; x < picture.Width(); ++x) {
        const long long expected =
            picture.Mask().Opaque(x, y) ? static_cast<long long>(picture.Pixel(x, y)) : -1;
        ASSERT_EQ(cells[static_cast<std::size_t>(y) * picture.Width() + x], expected)
            << "pixel " << x << "," << y;
      }
    }
  }
}

}  // namespace
