/*
 * Enlarges the game's picture by whole-pixel scales and puts it on SDL surfaces with black around
 * it. FitPicture picks the largest whole scale that fits a target and centres the picture;
 * FittingScale caps an asked scale at what a display can hold. ShowPicture blacks the area around
 * the placement. Where the target is RGB888 and the picture lies inside it, it enlarges straight
 * into the target; otherwise it goes through a spare surface kept between calls, or, at scale 1,
 * through a surface wrapped around the picture's own pixels.
 */
#include "host/sdl/sdl_scale.h"

#include <algorithm>
#include <cstring>

namespace {

// Writes every picture pixel as a scale x scale square from `out` on, rows `pitch`
// bytes apart.
void Enlarge(const TSurface& picture, int scale, char* out, int pitch) {
  const int width = picture.Width() * scale;
  // One output row per picture row, then copied below it: at scale 3, picture row y fills output
  // rows 3y, 3y+1 and 3y+2.
  for (int y = 0; y < picture.Height(); ++y) {
    auto* row = reinterpret_cast<TColor*>(out + std::ptrdiff_t{y} * scale * pitch);
    const TColor* in = picture.Row(y);
    for (int x = 0; x < picture.Width(); ++x)
      std::fill_n(row + std::ptrdiff_t{x} * scale, scale, in[x]);
    for (int copy = 1; copy < scale; ++copy)
      std::memcpy(out + (std::ptrdiff_t{y} * scale + copy) * pitch, row, width * sizeof(TColor));
  }
}

// The scaled picture in `spare`, made anew when its size changes.
SDL_Surface* Enlarged(const TSurface& picture, int scale, SDL_Surface*& spare) {
  const int width = picture.Width() * scale, height = picture.Height() * scale;
  // The caller owns spare; on a failed make it is left null and nullptr tells the caller to skip
  // the blit.
  if (!spare || spare->w != width || spare->h != height) {
    SDL_FreeSurface(spare);
    spare = SDL_CreateRGBSurfaceWithFormat(0, width, height, 32, SDL_PIXELFORMAT_RGB888);
    if (!spare) return nullptr;
    // No blending, so the blit copies the pixels as they are.
    SDL_SetSurfaceBlendMode(spare, SDL_BLENDMODE_NONE);
  }
  Enlarge(picture, scale, static_cast<char*>(spare->pixels), spare->pitch);
  return spare;
}

void FillAround(SDL_Surface* target, const SDL_Rect& picture) {
  const Uint32 black = SDL_MapRGB(target->format, 0, 0, 0);
  const int right = picture.x + picture.w, bottom = picture.y + picture.h;
  // Top and bottom strips span the full width; left and right strips span only the picture's rows.
  // Strips of no size are skipped.
  const SDL_Rect around[] = {
      {0, 0, target->w, picture.y},
      {0, bottom, target->w, target->h - bottom},
      {0, picture.y, picture.x, picture.h},
      {right, picture.y, target->w - right, picture.h},
  };
  for (const SDL_Rect& rect : around)
    if (rect.w > 0 && rect.h > 0) SDL_FillRect(target, &rect, black);
}

}  // namespace

TPlacement FitPicture(int window_width, int window_height, int picture_width, int picture_height) {
  // Example: window 1920x1080, picture 320x200: min(6, 5) = 5, left (1920 - 1600) / 2 = 160, top
  // (1080 - 1000) / 2 = 40. A window smaller than the picture still gets scale 1 and a negative
  // offset.
  const int scale =
      std::max(1, std::min(window_width / picture_width, window_height / picture_height));
  return {scale, (window_width - picture_width * scale) / 2,
          (window_height - picture_height * scale) / 2};
}

int FittingScale(int asked, int picture_width, int picture_height, int display_width,
                 int display_height) {
  // Example: display 1280x720, picture 320x200, asked 4: min(4, 3) = 3, within 1 to 4, so 3.
  return std::clamp(std::min(display_width / picture_width, display_height / picture_height), 1,
                    asked);
}

void ShowPicture(const TSurface& picture, TPlacement placement, SDL_Surface* target,
                 SDL_Surface*& spare) {
  SDL_Rect rect{placement.Left, placement.Top, picture.Width() * placement.Scale,
                picture.Height() * placement.Scale};
  FillAround(target, rect);
  // Enlarge writes with no clipping, so the direct path needs the whole rectangle inside the
  // target.
  const bool inside =
      rect.x >= 0 && rect.y >= 0 && rect.x + rect.w <= target->w && rect.y + rect.h <= target->h;
  // Straight on the window's pixels where they are of the picture's kind: one pass less.
  if (placement.Scale > 1 && inside && target->format->format == SDL_PIXELFORMAT_RGB888) {
    Enlarge(picture, placement.Scale,
            static_cast<char*>(target->pixels) + std::ptrdiff_t{rect.y} * target->pitch +
                std::ptrdiff_t{rect.x} * static_cast<std::ptrdiff_t>(sizeof(TColor)),
            target->pitch);
    return;
  }
  if (placement.Scale > 1) {
    if (SDL_Surface* source = Enlarged(picture, placement.Scale, spare))
      SDL_BlitSurface(source, nullptr, target, &rect);
    return;
  }
  // At scale 1 the surface wraps the picture's pixels without copying them; the const_cast only
  // meets SDL's signature, as a blit source is only read.
  SDL_Surface* source = SDL_CreateRGBSurfaceWithFormatFrom(
      const_cast<TColor*>(picture.Row(0)), picture.Width(), picture.Height(), 32,
      picture.Width() * static_cast<int>(sizeof(TColor)), SDL_PIXELFORMAT_RGB888);
  if (!source) return;
  SDL_SetSurfaceBlendMode(source, SDL_BLENDMODE_NONE);
  SDL_BlitSurface(source, nullptr, target, &rect);
  SDL_FreeSurface(source);
}
