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

// The game was made for about 60 frames a second and runs one per refresh.
constexpr int kUsualRefresh = 65;

}  // namespace

TSdlHost::TSdlHost(const char* caption, int left, int top, int width, int height,
                   TSdlHostOptions options)
    : options_(options),
      // A fixed frame rate is the program's own pace, whatever the display could do.
      presentation_(options.Fps ? EPresentation::Paced : options.Present),
      width_(width),
      height_(height),
      fullscreen_(options.Fullscreen) {
  // The program's own main is the entry point on every platform (SDL_MAIN_HANDLED).
  SDL_SetMainReady();
  // Without this SDL draws even "software" windows through OpenGL, at several times the CPU.
  SDL_SetHint(SDL_HINT_FRAMEBUFFER_ACCELERATION, "0");
  PrepareVideo();
  if (SDL_Init(SDL_INIT_VIDEO) != 0) throw std::runtime_error(SdlError("cannot open a display"));
  window_ = SDL_CreateWindow(
      caption, left, top, width * options_.Scale, height * options_.Scale,
      SDL_WINDOW_HIDDEN | SDL_WINDOW_RESIZABLE | (fullscreen_ ? SDL_WINDOW_FULLSCREEN_DESKTOP : 0));
  if (!window_) {
    const std::string error = SdlError("cannot create the window");
    SDL_Quit();
    throw std::runtime_error(error);
  }
  pads_.emplace(options_.PadPlayer, options_.PadKeys);
  // Made while the window is hidden: SDL may have to make the window anew for a renderer.
  MeasureRefresh();
  if (!options_.Fps && refresh_hz_ > kUsualRefresh)
    std::cerr << "twinfire: the display refreshes " << refresh_hz_
              << " times a second and the game runs one frame per refresh, so faster than "
                 "usual; --fps 60 gives the usual speed\n";
  if (presentation_ == EPresentation::Vsync ||
      (presentation_ == EPresentation::Auto && refresh_hz_ > 0))
    MakeRenderer();
}

TSdlHost::~TSdlHost() {
  pads_.reset();
  SDL_FreeSurface(scaled_);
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
  return Logical(width, width_);
}

int TSdlHost::ClientHeight() {
  int height = 0;
  SDL_GetWindowSize(window_, nullptr, &height);
  return Logical(height, height_);
}

int TSdlHost::Logical(int window_size, int picture_size) const {
  // On the full screen the game keeps its own size and the picture is enlarged to fit.
  return fullscreen_ ? picture_size : window_size / options_.Scale;
}

bool TSdlHost::NextEvent(THostEvent& event) {
  SDL_Event sdl;
  if (pads_->NextEvent(event)) return true;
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
    if (bool toggle = false; toggle_keys_.Take(sdl, toggle)) {
      if (toggle) ToggleFullscreen();
      continue;
    }
    pads_->Handle(sdl, IsForeground());
    if (TranslateEvent(sdl, keyboard_, event) && pads_->PassKeyboard(event)) {
      if (event.Kind == THostEvent::EKind::Resized) {
        event.Width = Logical(event.Width, width_);
        event.Height = Logical(event.Height, height_);
      }
      return true;
    }
    if (pads_->NextEvent(event)) return true;
  }
  return false;
}

void TSdlHost::ToggleFullscreen() {
  fullscreen_ = !fullscreen_;
  SDL_SetWindowFullscreen(window_, fullscreen_ ? SDL_WINDOW_FULLSCREEN_DESKTOP : 0);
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
                  refresh_hz_, [this] { ShowTexture(nullptr); }, Clock::now);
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
  const int hz = options_.Fps ? options_.Fps : refresh_hz_ > 0 ? refresh_hz_ : 60;
  period_ = std::chrono::duration_cast<Clock::duration>(std::chrono::duration<double>(1.0 / hz));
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
  if (back.Row(0) != target->pixels)
    ShowPicture(back, Placement(target->w, target->h, back), target, scaled_);
  SDL_UpdateWindowSurface(window_);
}

TPlacement TSdlHost::Placement(int width, int height, const TSurface& back) const {
  return fullscreen_ ? FitPicture(width, height, back.Width(), back.Height())
                     : TPlacement{options_.Scale, 0, 0};
}

void TSdlHost::PresentOnVsync(const TSurface& back) {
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

void TSdlHost::ShowTexture(const TSurface* back) {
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

void TSdlHost::ShowError(const std::string& message) {
  std::cerr << "twinfire: " << message << '\n';
  SDL_ShowSimpleMessageBox(SDL_MESSAGEBOX_ERROR, "TwinFire", message.c_str(), window_);
}

void TSdlHost::ReadKeyboard(std::bitset<256>& down) {
  down.reset();
  const Uint8* state = SDL_GetKeyboardState(nullptr);
  for (const TSdlKey& key : SdlKeys())
    if (state[key.Scancode] && !toggle_keys_.Held(key.Scancode)) down.set(key.Code);
  pads_->AddHeld(down);
}

bool TSdlHost::IsForeground() {
  return (SDL_GetWindowFlags(window_) & SDL_WINDOW_INPUT_FOCUS) != 0;
}
