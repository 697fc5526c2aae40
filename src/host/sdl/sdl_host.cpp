#include "host/sdl/sdl_host.h"

#include <iostream>

#include "host/sdl/sdl_presentation.h"
#include "host/sdl/sdl_window.h"

namespace {

// The game was made for about 60 frames a second and runs one per refresh: above this
// rate it runs noticeably faster than it was made to.
constexpr int kFasterThanUsualHz = 65;

// A fixed frame rate is the program's own pace, whatever the display could do.
EPresentation PresentationFor(const TSdlHostOptions& options) {
  return options.Fps ? EPresentation::Paced : options.Present;
}

}  // namespace

TSdlHost::TSdlHost(const TWindowPlace& place, const TSdlHostOptions& options)
    : window_(std::make_unique<TSdlWindow>(place, options)) {
  if (!options.Fps && window_->RefreshHz() > kFasterThanUsualHz)
    std::cerr << "twinfire: the display refreshes " << window_->RefreshHz()
              << " times a second and the game runs one frame per refresh, so faster than "
                 "usual; --fps 60 gives the usual speed\n";
  presentation_ = std::make_unique<TSdlPresentation>(*window_, PresentationFor(options));
}

// The presentation goes first: its renderer belongs to the window.
TSdlHost::~TSdlHost() = default;

void TSdlHost::ShowWindow() { window_->Show(); }
int TSdlHost::ClientWidth() { return window_->ClientWidth(); }
int TSdlHost::ClientHeight() { return window_->ClientHeight(); }

bool TSdlHost::NextEvent(THostEvent& event) {
  return window_->NextEvent(event, [this](const SDL_Event& sdl) { presentation_->Watch(sdl); });
}

void TSdlHost::CreateDrawing() { presentation_->CreateDrawing(); }
void TSdlHost::ReleaseDrawing() { presentation_->ReleaseDrawing(); }
void TSdlHost::MakeBackSurface(TSurface& back, int width, int height) {
  presentation_->MakeBackSurface(back, width, height);
}
TSurfaceState TSdlHost::CheckSurface() { return presentation_->CheckSurface(); }
void TSdlHost::Present(const TSurface& back) { presentation_->Present(back); }

void TSdlHost::ShowError(const std::string& message) { window_->ShowError(message); }
void TSdlHost::SetCaption(const std::string& caption) {
  SDL_SetWindowTitle(window_->Sdl(), caption.c_str());
}
std::uint32_t TSdlHost::Milliseconds() { return SDL_GetTicks(); }
void TSdlHost::ReadKeyboard(std::bitset<256>& down) { window_->ReadKeyboard(down); }
bool TSdlHost::IsForeground() { return window_->IsForeground(); }

bool TSdlHost::PresentsOnVsync() const { return presentation_->OnVsync(); }
int TSdlHost::RefreshHz() const { return window_->RefreshHz(); }
std::chrono::steady_clock::time_point TSdlHost::LastVsyncPresent() const {
  return presentation_->LastVsyncPresent();
}
