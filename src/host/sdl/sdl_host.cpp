#include "host/sdl/sdl_host.h"

#include <algorithm>
#include <iostream>
#include <string>

#include "host/sdl/sdl_events.h"
#include "host/sdl/sdl_keys.h"
#include "host/sdl/sdl_platform.h"
#include "host/sdl/vsync_probe.h"

namespace {

std::string SdlError(const char* what) { return std::string(what) + ": " + SDL_GetError(); }

}  // namespace

TSdlHost::TSdlHost(const char* caption, int left, int top, int width, int height,
                   EPresentation presentation)
    : presentation_(presentation) {
  // The program's own main is the entry point on every platform (SDL_MAIN_HANDLED).
  SDL_SetMainReady();
  // Without this SDL draws even "software" windows through OpenGL, at several times the CPU.
  SDL_SetHint(SDL_HINT_FRAMEBUFFER_ACCELERATION, "0");
  PrepareVideo();
  if (SDL_Init(SDL_INIT_VIDEO) != 0) throw std::runtime_error(SdlError("cannot open a display"));
  window_ =
      SDL_CreateWindow(caption, left, top, width, height, SDL_WINDOW_HIDDEN | SDL_WINDOW_RESIZABLE);
  if (!window_) {
    const std::string error = SdlError("cannot create the window");
    SDL_Quit();
    throw std::runtime_error(error);
  }
  // Made while the window is hidden: SDL may have to make the window anew for a renderer.
  MeasureRefresh();
  if (presentation_ == EPresentation::Vsync ||
      (presentation_ == EPresentation::Auto && refresh_hz_ > 0))
    MakeRenderer();
}

TSdlHost::~TSdlHost() {
  DropRenderer();
  SDL_DestroyWindow(window_);
  SDL_Quit();
}

void TSdlHost::ShowWindow() {
  SDL_ShowWindow(window_);
  SDL_RaiseWindow(window_);
}

int TSdlHost::ClientWidth() {
  int width = 0;
  SDL_GetWindowSize(window_, &width, nullptr);
  return width;
}

int TSdlHost::ClientHeight() {
  int height = 0;
  SDL_GetWindowSize(window_, nullptr, &height);
  return height;
}

bool TSdlHost::NextEvent(THostEvent& event) {
  SDL_Event sdl;
  while (SDL_PollEvent(&sdl)) {
    if (sdl.type == SDL_WINDOWEVENT && (sdl.window.event == SDL_WINDOWEVENT_SIZE_CHANGED ||
                                        sdl.window.event == SDL_WINDOWEVENT_DISPLAY_CHANGED)) {
      MeasureRefresh();
      if (drawing_ && (display_ != chosen_display_ || refresh_hz_ != chosen_hz_))
        ChoosePresentation();
    }
    // The renderer's textures are gone; the next present makes its texture again.
    if (sdl.type == SDL_RENDER_DEVICE_RESET && texture_) {
      SDL_DestroyTexture(texture_);
      texture_ = nullptr;
    }
    if (TranslateEvent(sdl, keyboard_, event)) return true;
  }
  return false;
}

void TSdlHost::CreateDrawing() {
  ChoosePresentation();
  if (!renderer_ && !WindowSurface())
    throw std::runtime_error(SdlError("cannot draw on the window"));
  drawing_ = true;
}

void TSdlHost::ChoosePresentation() {
  MeasureRefresh();
  chosen_display_ = display_;
  chosen_hz_ = refresh_hz_;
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
      vsync = refresh_hz_ > 0 && MakeRenderer() &&
              PresentsWaitForVsync(
                  refresh_hz_, [this] { ShowTexture(); }, Clock::now);
      break;
    case EPresentation::Paced: break;
  }
  if (!vsync) DropRenderer();
  // The back surface goes to memory of its own for the renderer, to the window's pixels
  // for the window's surface where they fit.
  PlaceBackSurface(vsync ? nullptr : SDL_GetWindowSurface(window_));
  next_refresh_ = Clock::now();
}

bool TSdlHost::MakeRenderer() {
  if (!renderer_)
    renderer_ =
        SDL_CreateRenderer(window_, -1, SDL_RENDERER_ACCELERATED | SDL_RENDERER_PRESENTVSYNC);
  return renderer_ != nullptr;
}

void TSdlHost::DropRenderer() {
  if (texture_) SDL_DestroyTexture(texture_);
  if (renderer_) SDL_DestroyRenderer(renderer_);
  texture_ = nullptr;
  renderer_ = nullptr;
}

void TSdlHost::ReleaseDrawing() {
  drawing_ = false;
  // The window's pixels go with the window: the back surface gets its own again.
  if (back_on_window_) back_->Resize(back_width_, back_height_);
  back_ = nullptr;
  back_on_window_ = false;
}

void TSdlHost::MakeBackSurface(TSurface& back, int width, int height) {
  back_ = &back;
  back_width_ = width;
  back_height_ = height;
  PlaceBackSurface(renderer_ ? nullptr : SDL_GetWindowSurface(window_));
}

SDL_Surface* TSdlHost::WindowSurface() {
  // SDL drops the window's surface when the window changes size; asking makes a new one.
  SDL_Surface* target = SDL_GetWindowSurface(window_);
  PlaceBackSurface(target);
  return target;
}

void TSdlHost::PlaceBackSurface(SDL_Surface* target) {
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

TSurfaceState TSdlHost::CheckSurface() {
  const bool usable = drawing_ && (renderer_ || WindowSurface() != nullptr);
  if (!usable) {
    surface_lost_ = true;
    return TSurfaceState::Lost;
  }
  if (!surface_lost_) return TSurfaceState::Usable;
  surface_lost_ = false;
  return TSurfaceState::Restored;
}

void TSdlHost::MeasureRefresh() {
  SDL_DisplayMode mode{};
  display_ = SDL_GetWindowDisplayIndex(window_);
  refresh_hz_ = display_ >= 0 && SDL_GetCurrentDisplayMode(display_, &mode) == 0
                    ? std::max(mode.refresh_rate, 0)
                    : 0;
  period_ = std::chrono::duration_cast<Clock::duration>(
      std::chrono::duration<double>(1.0 / (refresh_hz_ > 0 ? refresh_hz_ : 60)));
}

void TSdlHost::Wait(bool frames_running) {
  if (!frames_running) {
    SDL_WaitEvent(nullptr);  // leaves the event in the queue for the next step
    return;
  }
  if (renderer_) {
    // The presents keep the pace. Should they stop waiting (a hidden window on some
    // systems), this keeps the loop from spinning: at most two frames per refresh.
    SleepUntil(last_present_ + period_ / 2);
    return;
  }
  // Absolute deadlines, so the pace does not drift; a stall (or a pause) starts a new
  // beat instead of a burst of frames to catch up.
  const Clock::time_point now = Clock::now();
  next_refresh_ += period_;
  if (next_refresh_ < now) next_refresh_ = now;
  SleepUntil(next_refresh_);
}

void TSdlHost::Present(const TSurface& back) {
  if (renderer_) return PresentOnVsync(back);
  SDL_Surface* target = WindowSurface();
  if (!target) return;
  if (back.Row(0) != target->pixels) Copy(back, target);
  SDL_UpdateWindowSurface(window_);
}

void TSdlHost::PresentOnVsync(const TSurface& back) {
  int width = 0, height = 0;
  if (texture_) SDL_QueryTexture(texture_, nullptr, nullptr, &width, &height);
  if (width != back.Width() || height != back.Height()) {
    if (texture_) SDL_DestroyTexture(texture_);
    texture_ = SDL_CreateTexture(renderer_, SDL_PIXELFORMAT_RGB888, SDL_TEXTUREACCESS_STREAMING,
                                 back.Width(), back.Height());
  }
  if (texture_)
    SDL_UpdateTexture(texture_, nullptr, back.Row(0),
                      back.Width() * static_cast<int>(sizeof(TColor)));
  ShowTexture();
  last_present_ = Clock::now();
}

void TSdlHost::ShowTexture() {
  SDL_SetRenderDrawColor(renderer_, 0, 0, 0, SDL_ALPHA_OPAQUE);
  SDL_RenderClear(renderer_);
  if (texture_) {
    SDL_Rect place{0, 0, 0, 0};
    SDL_QueryTexture(texture_, nullptr, nullptr, &place.w, &place.h);
    SDL_RenderCopy(renderer_, texture_, nullptr, &place);
  }
  SDL_RenderPresent(renderer_);
}

void TSdlHost::Copy(const TSurface& back, SDL_Surface* target) {
  SDL_Surface* source = SDL_CreateRGBSurfaceWithFormatFrom(
      const_cast<TColor*>(back.Row(0)), back.Width(), back.Height(), 32,
      back.Width() * static_cast<int>(sizeof(TColor)), SDL_PIXELFORMAT_RGB888);
  if (!source) return;
  SDL_SetSurfaceBlendMode(source, SDL_BLENDMODE_NONE);
  SDL_BlitSurface(source, nullptr, target, nullptr);
  SDL_FreeSurface(source);
}

void TSdlHost::ShowError(const std::string& message) {
  std::cerr << "twinfire: " << message << '\n';
  SDL_ShowSimpleMessageBox(SDL_MESSAGEBOX_ERROR, "TwinFire", message.c_str(), window_);
}

void TSdlHost::ReadKeyboard(std::bitset<256>& down) {
  down.reset();
  const Uint8* state = SDL_GetKeyboardState(nullptr);
  for (const TSdlKey& key : SdlKeys())
    if (state[key.Scancode]) down.set(key.Code);
}

bool TSdlHost::IsForeground() {
  return (SDL_GetWindowFlags(window_) & SDL_WINDOW_INPUT_FOCUS) != 0;
}
