// The built-in pictures: their opaque pixels, their names and the lookups.
#include "sprites/catalogue.h"

#include <gtest/gtest.h>

#include "catalogue_table.h"
#include "engine/picture.h"

namespace {

// Each test loads a fresh collection, so none sees another's lookups.
TPictureCollection Catalogue() {
  TPictureCollection items;
  LoadCatalogue(items);
  return items;
}

TEST(Catalogue, EveryPictureIsOpaqueExactlyWhereTheTableSays) {
  const TPictureCollection items = Catalogue();
  const auto& table = catalogue_table::Pictures();
  // The count is fixed at 14, so valid indices are 0 to 13, as the out_of_range checks for 14 and
  // -1 below expect.
  ASSERT_EQ(items.Count(), 14);
  for (int index = 0; index < items.Count(); ++index) {
    const auto& expected = table[index];
    const TPictureCollectionItem& item = *items.ImageAt(index);
    SCOPED_TRACE(expected.file);
    ASSERT_EQ(item.Width(), expected.width);
    ASSERT_EQ(item.Height(), expected.height);
    // The table lists opaque rectangles as inclusive ranges. Rows 1 to 2 and columns 0 to 3, for
    // example, mark 8 pixels.
    std::vector<bool> opaque(expected.width * expected.height, false);
    for (const auto& run : expected.runs)
      for (int y = run.first_row; y <= run.last_row; ++y)
        for (int x = run.first_col; x <= run.last_col; ++x) opaque[y * expected.width + x] = true;
    int count = 0;
    for (int y = 0; y < item.Height(); ++y) {
      for (int x = 0; x < item.Width(); ++x) {
        const bool is_opaque = opaque[y * expected.width + x];
        count += is_opaque;
        // The mask and the colour must agree pixel by pixel: every transparent pixel is clFuchsia,
        // and no opaque pixel is.
        ASSERT_EQ(item.Mask().Opaque(x, y), is_opaque) << "pixel " << x << "," << y;
        ASSERT_EQ(item.Pixel(x, y) != clFuchsia, is_opaque) << "pixel " << x << "," << y;
      }
    }
    // Counts distinct opaque pixels, so the table's runs are also checked against its own total.
    EXPECT_EQ(count, expected.opaque_count);
  }
}

TEST(Catalogue, FindImageIgnoresCaseAndMatchesWholeNames) {
  const TPictureCollection items = Catalogue();
  const struct {
    const char* name;
    int index;
  } cases[] = {{"raketti", 3},  {"zeppelin", 2}, {"ZEPPELIN", 2},
               {"ase", 4},      {"asetaso", 11}, {"rakettivihollinen", 6},
               {"ammuksia", 5}, {"konsu", 12},   {"f17", 13}};
  for (const auto& c : cases) EXPECT_EQ(items.FindImage(c.name), items.ImageAt(c.index)) << c.name;
}

TEST(Catalogue, LookupFailures) {
  const TPictureCollection items = Catalogue();
  // 'as' is a prefix and 'asetaso2' an extension of real names; neither of them matches, and nor
  // does the empty name.
  for (const char* name : {"tykki", "as", "asetaso2", ""}) {
    try {
      items.FindImage(name);
      ADD_FAILURE() << name << " was found";
    } catch (const EImageNotFound& error) {
      EXPECT_EQ(error.what(), "Image '" + std::string(name) + "' not found");
    }
  }
  EXPECT_THROW(items.ImageAt(14), std::out_of_range);
  EXPECT_THROW(items.ImageAt(-1), std::out_of_range);
}

}  // namespace
