#include "host/sdl/sdl_presentation.h"

#include <algorithm>
#include <iostream>
#include <stdexcept>
#include <string>

#include "host/sdl/sdl_window.h"
#include "host/sdl/vsync_probe.h"

namespace {

std::string SdlError(const char* what) { return std::string(what) + ": " + SDL_GetError(); }

}  // namespace

TSdlPresentation::TSdlPresentation(TSdlWindow& window, EPresentation presentation)
    : window_(window), presentation_(presentation) {
  if (presentation_ == EPresentation::Vsync ||
      (presentation_ == EPresentation::Auto && window_.RefreshHz() > 0))
    MakeRenderer();
}

TSdlPresentation::~TSdlPresentation() {
  SDL_FreeSurface(scaled_);
  DropRenderer();
}

void TSdlPresentation::Watch(const SDL_Event& sdl) {
  if (sdl.type == SDL_WINDOWEVENT && (sdl.window.event == SDL_WINDOWEVENT_SIZE_CHANGED ||
                                      sdl.window.event == SDL_WINDOWEVENT_DISPLAY_CHANGED)) {
    window_.MeasureRefresh();
    if (drawing_ && (window_.Display() != chosen_display_ || window_.RefreshHz() != chosen_hz_))
      Choose();
  }
  // The renderer's textures are gone; the next present makes its texture again.
  if (sdl.type == SDL_RENDER_DEVICE_RESET && texture_) {
    SDL_DestroyTexture(texture_);
    texture_ = nullptr;
  }
}

void TSdlPresentation::CreateDrawing() {
  Choose();
  if (!renderer_ && !WindowSurface())
    throw std::runtime_error(SdlError("cannot draw on the window"));
  drawing_ = true;
}

void TSdlPresentation::Choose() {
  window_.MeasureRefresh();
  chosen_display_ = window_.Display();
  chosen_hz_ = window_.RefreshHz();
  bool vsync = false;
  switch (presentation_) {
    case EPresentation::Vsync:
      vsync = MakeRenderer();
      if (!vsync)
        std::cerr << "twinfire: " << SdlError("no renderer for the vertical blank")
                  << "; frames paced by the program\n";
      break;
    case EPresentation::Auto:
      // Timed, not taken from the renderer's word; a display of unknown rate gets no renderer.
      vsync = chosen_hz_ > 0 && MakeRenderer() &&
              PresentsWaitForVsync(
                  chosen_hz_, [this] { ShowTexture(nullptr); }, Clock::now);
      break;
    case EPresentation::Paced: break;
  }
  if (!vsync) DropRenderer();
  // The back surface goes to memory of its own for the renderer, to the window's pixels
  // for the window's surface where they fit.
  PlaceBackSurface(vsync ? nullptr : SDL_GetWindowSurface(window_.Sdl()));
}

bool TSdlPresentation::MakeRenderer() {
  if (!renderer_)
    renderer_ =
        SDL_CreateRenderer(window_.Sdl(), -1, SDL_RENDERER_ACCELERATED | SDL_RENDERER_PRESENTVSYNC);
  return renderer_ != nullptr;
}

void TSdlPresentation::DropRenderer() {
  if (texture_) SDL_DestroyTexture(texture_);
  if (renderer_) SDL_DestroyRenderer(renderer_);
  texture_ = nullptr;
  renderer_ = nullptr;
}

void TSdlPresentation::ReleaseDrawing() {
  drawing_ = false;
  // The window's pixels go with the window: the back surface gets its own again.
  if (back_on_window_) back_->Resize(back_width_, back_height_);
  back_ = nullptr;
  back_on_window_ = false;
}

void TSdlPresentation::MakeBackSurface(TSurface& back, int width, int height) {
  back_ = &back;
  back_width_ = width;
  back_height_ = height;
  PlaceBackSurface(renderer_ ? nullptr : SDL_GetWindowSurface(window_.Sdl()));
}

SDL_Surface* TSdlPresentation::WindowSurface() {
  // SDL drops the window's surface when the window changes size; asking makes a new one.
  SDL_Surface* target = SDL_GetWindowSurface(window_.Sdl());
  PlaceBackSurface(target);
  return target;
}

void TSdlPresentation::PlaceBackSurface(SDL_Surface* target) {
  if (!back_) return;
  // Drawing on the window's pixels saves copying the whole frame to them: worth it
  // when they are what the back surface would hold anyway.
  const bool fits = target && target->w == back_width_ && target->h == back_height_ &&
                    target->format->format == SDL_PIXELFORMAT_RGB888 &&
                    target->pitch == back_width_ * static_cast<int>(sizeof(TColor));
  if (fits) {
    back_->Borrow(static_cast<TColor*>(target->pixels), back_width_, back_height_);
    back_on_window_ = true;
  } else if (back_on_window_ || back_->Width() != back_width_ || back_->Height() != back_height_) {
    back_->Resize(back_width_, back_height_);
    back_on_window_ = false;
  }
}

TSurfaceState TSdlPresentation::CheckSurface() {
  const bool usable = drawing_ && (renderer_ || WindowSurface() != nullptr);
  if (!usable) {
    surface_lost_ = true;
    return TSurfaceState::Lost;
  }
  if (!surface_lost_) return TSurfaceState::Usable;
  surface_lost_ = false;
  return TSurfaceState::Restored;
}

void TSdlPresentation::Present(const TSurface& back) {
  if (renderer_) return PresentOnVsync(back);
  SDL_Surface* target = WindowSurface();
  if (!target) return;
  if (back.Row(0) != target->pixels)
    ShowPicture(back, Placement(target->w, target->h, back), target, scaled_);
  SDL_UpdateWindowSurface(window_.Sdl());
}

TPlacement TSdlPresentation::Placement(int width, int height, const TSurface& back) const {
  if (!window_.Fullscreen()) return {window_.Scale(), 0, 0};
  // For the window as it is on the display, which is not the full screen SDL asked for
  // where nobody made it so (an X server without a window manager); from the top left of
  // the target, the part of it that such a window shows.
  if (int shown_width = 0, shown_height = 0; window_.ShownSize(shown_width, shown_height)) {
    width = std::min(width, shown_width);
    height = std::min(height, shown_height);
  }
  return FitPicture(width, height, back.Width(), back.Height());
}

void TSdlPresentation::PresentOnVsync(const TSurface& back) {
  int width = 0, height = 0;
  if (texture_) SDL_QueryTexture(texture_, nullptr, nullptr, &width, &height);
  if (width != back.Width() || height != back.Height()) {
    if (texture_) SDL_DestroyTexture(texture_);
    texture_ = SDL_CreateTexture(renderer_, SDL_PIXELFORMAT_RGB888, SDL_TEXTUREACCESS_STREAMING,
                                 back.Width(), back.Height());
    if (texture_) SDL_SetTextureScaleMode(texture_, SDL_ScaleModeNearest);  // sharp when enlarged
  }
  if (texture_)
    SDL_UpdateTexture(texture_, nullptr, back.Row(0),
                      back.Width() * static_cast<int>(sizeof(TColor)));
  ShowTexture(&back);
  last_present_ = Clock::now();
}

void TSdlPresentation::ShowTexture(const TSurface* back) {
  SDL_SetRenderDrawColor(renderer_, 0, 0, 0, SDL_ALPHA_OPAQUE);
  SDL_RenderClear(renderer_);
  if (texture_ && back) {
    int width = 0, height = 0;
    SDL_GetRendererOutputSize(renderer_, &width, &height);
    const TPlacement place = Placement(width, height, *back);
    const SDL_Rect target{place.Left, place.Top, back->Width() * place.Scale,
                          back->Height() * place.Scale};
    SDL_RenderCopy(renderer_, texture_, nullptr, &target);
  }
  SDL_RenderPresent(renderer_);
}
