/*
 * Decodes XPM text into pixels and precomputes each picture's opaque mask and its runs of
 * non-transparent pixels. The collection finds pictures by case-insensitive name or by index. Draw
 * copies the runs onto a surface, but only while the item is prepared; the collection sets that
 * flag on all its items at once.
 */
#include "engine/picture.h"

#include <algorithm>
#include <cctype>
#include <cstdio>
#include <cstring>
#include <stdexcept>

namespace {

std::string Lower(std::string_view text) {
  std::string out(text);
  // The cast to unsigned char keeps tolower defined for bytes above 127.
  for (char& c : out) c = static_cast<char>(std::tolower(static_cast<unsigned char>(c)));
  return out;
}

}  // namespace

TPicture DecodeXpm(const char* const* lines, std::size_t count) {
  auto fail = [](const std::string& why) { throw std::runtime_error("Bad XPM picture: " + why); };
  // Example: the header "16 8 3 1" means 16 by 8 pixels, 3 colour lines and one character per
  // pixel, so the text must have 1 + 3 + 8 = 12 lines.
  if (count < 1) fail("no header");
  int width = 0, height = 0, colours = 0, chars_per_pixel = 0;
  if (std::sscanf(lines[0], "%d %d %d %d", &width, &height, &colours, &chars_per_pixel) != 4 ||
      chars_per_pixel != 1 || width <= 0 || height <= 0 || colours <= 0)
    fail("header must be 'W H COLOURS 1'");
  if (count != 1 + static_cast<std::size_t>(colours) + static_cast<std::size_t>(height))
    fail("wrong number of lines");

  // Both are indexed by the key character as an unsigned byte; known tells an unused key from a
  // key whose colour is 0.
  TColor palette[256] = {};
  bool known[256] = {};
  for (int i = 1; i <= colours; ++i) {
    unsigned value = 0;
    const char* line = lines[i];
    // Eleven characters is the least a line can have: a key, " c #" and six hex digits. A key
    // listed twice keeps the later colour.
    if (std::strlen(line) < 11 || std::sscanf(line + 1, " c #%6x", &value) != 1)
      fail(std::string("colour line '") + line + "'");
    palette[static_cast<unsigned char>(line[0])] = value;
    known[static_cast<unsigned char>(line[0])] = true;
  }

  TPicture picture{width, height, {}};
  picture.Pixels.reserve(static_cast<std::size_t>(width) * height);
  for (int y = 0; y < height; ++y) {
    const char* row = lines[1 + colours + y];
    // A row must be exactly width characters, so a longer row fails rather than being cut.
    if (std::strlen(row) != static_cast<std::size_t>(width)) fail("row of the wrong width");
    for (int x = 0; x < width; ++x) {
      const auto key = static_cast<unsigned char>(row[x]);
      if (!known[key]) fail(std::string("unknown colour '") + row[x] + "'");
      picture.Pixels.push_back(palette[key]);
    }
  }
  return picture;
}

TPictureCollectionItem::TPictureCollectionItem(std::string name, TPicture picture, int index,
                                               TColor transparent_color)
    : name_(std::move(name)),
      index_(index),
      picture_(std::move(picture)),
      mask_(picture_.Width, picture_.Height) {
  for (int y = 0; y < picture_.Height; ++y) {
    for (int x = 0; x < picture_.Width;) {
      // Each row is split into maximal runs of non-transparent pixels. For example, at y = 2 the
      // row transparent, A, B, transparent, C gives runs {2, 1, 3} and {2, 4, 5}, with End
      // exclusive, and sets mask bits for columns 1, 2 and 4.
      if (Pixel(x, y) == transparent_color) {
        ++x;
        continue;
      }
      const int first = x;
      for (; x < picture_.Width && Pixel(x, y) != transparent_color; ++x) mask_.SetOpaque(x, y);
      runs_.push_back({static_cast<std::int16_t>(y), static_cast<std::int16_t>(first),
                       static_cast<std::int16_t>(x)});
    }
  }
}

void TPictureCollectionItem::Draw(TSurface& dest, int x, int y) const {
  if (!prepared_) return;
  for (const Run& run : runs_) {
    // Runs are clipped to the surface. For example, a run with First 1 and End 3 drawn at x = -2
    // gives first 0 and end 1, so only picture column 2 (first - x) lands on destination column 0.
    const int dy = y + run.Row;
    if (dy < 0 || dy >= dest.Height()) continue;
    const int first = std::max<int>(x + run.First, 0);
    const int end = std::min<int>(x + run.End, dest.Width());
    if (first >= end) continue;
    const TColor* src =
        picture_.Pixels.data() + std::ptrdiff_t{run.Row} * picture_.Width + (first - x);
    std::copy(src, src + (end - first), dest.Row(dy) + first);
  }
}

void TPictureCollection::Add(std::string name, TPicture picture) {
  // Count() is read before the item is added, so it equals the new item's position. An unnamed
  // item is reachable only through ImageAt. For a repeated name, emplace keeps the first item's
  // index.
  if (!name.empty()) by_lower_name_.emplace(Lower(name), Count());
  items_.emplace_back(std::move(name), std::move(picture), Count());
}

const TPictureCollectionItem* TPictureCollection::FindImage(std::string_view name) const {
  const auto found = by_lower_name_.find(Lower(name));
  if (found == by_lower_name_.end()) throw EImageNotFound(name);
  return &items_[found->second];
}

const TPictureCollectionItem* TPictureCollection::ImageAt(int index) const {
  if (index < 0 || index >= Count())
    throw std::out_of_range("List index out of bounds (" + std::to_string(index) + ")");
  return &items_[index];
}

void TPictureCollection::SetPrepared(bool prepared) {
  for (auto& item : items_) item.SetPrepared(prepared);
}

EImageNotFound::EImageNotFound(std::string_view name)
    : std::runtime_error("Image '" + std::string(name) + "' not found") {}
