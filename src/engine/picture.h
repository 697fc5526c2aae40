#pragma once
// A picture and the catalogue of pictures the sprites draw from.
#include <cstdint>
#include <stdexcept>
#include <string>
#include <string_view>
#include <unordered_map>
#include <vector>

#include "engine/opaque_mask.h"
#include "pixels/surface.h"

constexpr TColor clFuchsia = RGB(255, 0, 255);

// Pixels of a picture, row after row.
struct TPicture {
  int Width = 0, Height = 0;
  std::vector<TColor> Pixels;
};

// Decodes a picture held as XPM text (one character per pixel, colours as #RRGGBB).
// Throws std::runtime_error naming the fault when the text is not such a picture.
TPicture DecodeXpm(const char* const* lines, std::size_t count);

// One entry of the catalogue: a picture that is drawn with one colour left out.
class TPictureCollectionItem {
 public:
  TPictureCollectionItem(std::string name, TPicture picture, int index,
                         TColor transparent_color = clFuchsia);

  const std::string& Name() const { return name_; }
  // Its place in the collection.
  int Index() const { return index_; }
  std::int32_t Width() const { return picture_.Width; }
  std::int32_t Height() const { return picture_.Height; }
  TColor Pixel(int x, int y) const { return picture_.Pixels[y * picture_.Width + x]; }
  const TOpaqueMask& Mask() const { return mask_; }

  // Copies the opaque pixels onto the surface with the top-left corner at (x, y),
  // clipped to the surface. Draws nothing while the entry is not prepared.
  void Draw(TSurface& dest, int x, int y) const;

  bool Prepared() const { return prepared_; }
  void SetPrepared(bool prepared) { prepared_ = prepared; }

 private:
  struct Run {
    std::int16_t Row, First, End;  // columns First .. End-1 of Row are opaque
  };

  std::string name_;
  int index_;
  TPicture picture_;
  TOpaqueMask mask_;
  std::vector<Run> runs_;  // the opaque pixels as row runs, for drawing
  bool prepared_ = false;
};

class TPictureCollection {
 public:
  void Add(std::string name, TPicture picture);
  int Count() const { return static_cast<int>(items_.size()); }

  // The entry whose name equals `name` when the case of letters is ignored.
  // Throws EImageNotFound ("Image '<name>' not found") when there is none.
  const TPictureCollectionItem* FindImage(std::string_view name) const;
  // Throws std::out_of_range outside 0 .. Count()-1.
  const TPictureCollectionItem* ImageAt(int index) const;

  void SetPrepared(bool prepared);

 private:
  std::vector<TPictureCollectionItem> items_;
  std::unordered_map<std::string, int> by_lower_name_;
};

class EImageNotFound : public std::runtime_error {
 public:
  explicit EImageNotFound(std::string_view name);
};
