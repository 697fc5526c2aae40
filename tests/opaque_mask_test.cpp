// The mask test answers exactly what a pixel-by-pixel comparison answers, for
// pictures of one word a row and of several, at every overlapping offset.
#include "engine/opaque_mask.h"

#include <gtest/gtest.h>

#include <random>

namespace {

// Each pixel is opaque with odds of about 1 in 23; the callers' fixed seeds make the masks the
// same on every run.
TOpaqueMask RandomMask(int width, int height, std::mt19937& random) {
  TOpaqueMask mask(width, height);
  // Sparse, so that many overlaps have no common pixel and every row gets read.
  for (int y = 0; y < height; ++y)
    for (int x = 0; x < width; ++x)
      if (random() % 23 == 0) mask.SetOpaque(x, y);
  return mask;
}

// Reference answer: b's top-left corner sits at (bx, by) in a's pixels, so a's pixel (x, y) meets
// b's (x - bx, y - by); with bx = 5 and by = -2, a's (7, 0) meets b's (2, 2).
bool TouchPixelByPixel(const TOpaqueMask& a, const TOpaqueMask& b, int bx, int by) {
  for (int y = 0; y < a.Height(); ++y)
    for (int x = 0; x < a.Width(); ++x) {
      const int x_b = x - bx, y_b = y - by;
      if (x_b >= 0 && x_b < b.Width() && y_b >= 0 && y_b < b.Height() && a.Opaque(x, y) &&
          b.Opaque(x_b, y_b))
        return true;
    }
  return false;
}

void ExpectSameAnswersEverywhere(const TOpaqueMask& a, const TOpaqueMask& b) {
  // Offsets run from b wholly left of and above a to wholly right of and below it, the end values
  // just not overlapping; a is placed at (7, -3) and b relative to it, so only the difference of
  // the two positions may count.
  for (int by = -b.Height(); by <= a.Height(); ++by)
    for (int bx = -b.Width(); bx <= a.Width(); ++bx)
      ASSERT_EQ(TOpaqueMask::Touch(a, 7, -3, b, 7 + bx, -3 + by), TouchPixelByPixel(a, b, bx, by))
          << a.Width() << " and " << b.Width() << " wide, offset " << bx << "," << by;
}

TEST(OpaqueMask, OneWordRowsAnswerAsPixelByPixel) {
  std::mt19937 random(5);
  // Widths of 64 and less keep each row in one word; 1 by 1 is the smallest mask.
  ExpectSameAnswersEverywhere(RandomMask(64, 20, random), RandomMask(9, 30, random));
  ExpectSameAnswersEverywhere(RandomMask(1, 1, random), RandomMask(64, 3, random));
}

TEST(OpaqueMask, RowsOfSeveralWordsAnswerAsPixelByPixel) {
  std::mt19937 random(6);
  // Widths of 65, 130 and 140 spill past word boundaries, on the side of a and on the side of b.
  ExpectSameAnswersEverywhere(RandomMask(130, 9, random), RandomMask(65, 11, random));
  ExpectSameAnswersEverywhere(RandomMask(20, 12, random), RandomMask(140, 5, random));
}

TEST(OpaqueMask, AMaskWithoutOpaquePixelsTouchesNothing) {
  std::mt19937 random(7);
  const TOpaqueMask empty(30, 30), full = [] {
    TOpaqueMask mask(30, 30);
    for (int y = 0; y < 30; ++y)
      for (int x = 0; x < 30; ++x) mask.SetOpaque(x, y);
    return mask;
  }();
  // With no opaque pixel on one side, Touch is false in either argument order and at any offset.
  EXPECT_FALSE(TOpaqueMask::Touch(empty, 0, 0, full, 0, 0));
  EXPECT_FALSE(TOpaqueMask::Touch(full, 0, 0, empty, 5, 5));
  ExpectSameAnswersEverywhere(full, RandomMask(70, 4, random));
}

}  // namespace
