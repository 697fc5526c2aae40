// The pixel-exact contact test on the game's own pictures: every ordered pair of
// catalogue pictures at offsets all over the range where their rectangles overlap
// (the only case in which the engine runs the test), the engine's word-at-a-time
// mask test against a plain pixel-by-pixel reference. Subset 0 is every case;
// 1 only those where the pictures do not touch, 2 only those where they do.
#include <benchmark/benchmark.h>

#include <algorithm>
#include <string>
#include <vector>

#include "sprites/catalogue.h"

namespace {

struct TCase {
  const TPictureCollectionItem* A;
  const TPictureCollectionItem* B;
  int Bx, By;  // B's top-left corner; A's stands at (0, 0)
};

// Every third offset in each direction of the overlapping ones: about 105,000 cases.
constexpr int kStep = 3;

const std::vector<TCase>& Cases() {
  static const std::vector<TCase> cases = [] {
    static TPictureCollection pictures;
    LoadCatalogue(pictures);
    std::vector<TCase> out;
    for (int i = 0; i < pictures.Count(); ++i) {
      for (int j = 0; j < pictures.Count(); ++j) {
        const TPictureCollectionItem* a = pictures.ImageAt(i);
        const TPictureCollectionItem* b = pictures.ImageAt(j);
        for (int by = 1 - b->Height(); by < a->Height(); by += kStep)
          for (int bx = 1 - b->Width(); bx < a->Width(); bx += kStep) out.push_back({a, b, bx, by});
      }
    }
    return out;
  }();
  return cases;
}

// The reference: both pictures' pixels, one position at a time, up to the first
// position where neither is the transparent colour.
bool TouchPixelByPixel(const TCase& c) {
  const int left = std::max(0, c.Bx), right = std::min(c.A->Width(), c.Bx + c.B->Width());
  const int top = std::max(0, c.By), bottom = std::min(c.A->Height(), c.By + c.B->Height());
  for (int y = top; y < bottom; ++y)
    for (int x = left; x < right; ++x)
      if (c.A->Pixel(x, y) != clFuchsia && c.B->Pixel(x - c.Bx, y - c.By) != clFuchsia) return true;
  return false;
}

bool TouchByMask(const TCase& c) {
  return TOpaqueMask::Touch(c.A->Mask(), 0, 0, c.B->Mask(), c.Bx, c.By);
}

// Which cases a run takes: the reference stops at the first common pixel, so it is
// quickest where the pictures touch and slowest where they only come near each other.
enum ESubset { kEvery, kApart, kTouching };

std::vector<TCase> Subset(ESubset subset) {
  std::vector<TCase> out;
  for (const TCase& c : Cases())
    if (subset == kEvery || TouchPixelByPixel(c) == (subset == kTouching)) out.push_back(c);
  return out;
}

// Runs `touch` over the cases; the count of touching cases must be the reference's.
template <bool (*touch)(const TCase&)>
void BM_Contact(benchmark::State& state) {
  const std::vector<TCase> cases = Subset(static_cast<ESubset>(state.range(0)));
  std::int64_t touching = 0;
  for (auto _ : state) {
    touching = 0;
    for (const TCase& c : cases) touching += touch(c);
    benchmark::DoNotOptimize(touching);
  }
  std::int64_t expected = 0;
  for (const TCase& c : cases) expected += TouchPixelByPixel(c);
  if (touching != expected)
    state.SkipWithError(("answers differ from the reference: " + std::to_string(touching) +
                         " touching, not " + std::to_string(expected))
                            .c_str());
  state.SetItemsProcessed(state.iterations() * static_cast<std::int64_t>(cases.size()));
  state.counters["cases"] = static_cast<double>(cases.size());
  state.counters["touching"] = static_cast<double>(touching);
}
BENCHMARK(BM_Contact<TouchPixelByPixel>)
    ->Name("BM_ContactReference")
    ->ArgName("subset")
    ->DenseRange(kEvery, kTouching)
    ->Unit(benchmark::kMicrosecond);
BENCHMARK(BM_Contact<TouchByMask>)
    ->Name("BM_ContactEngine")
    ->ArgName("subset")
    ->DenseRange(kEvery, kTouching)
    ->Unit(benchmark::kMicrosecond);

}  // namespace

BENCHMARK_MAIN();
