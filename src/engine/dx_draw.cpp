/*
 * Manages the back surface's life. Initialize creates it once and tells the clients, and Finalize
 * tells them and releases it. Ready, Flip and Resize act only between the two.
 */
#include "engine/dx_draw.h"

#include <algorithm>

void TDXDraw::Initialize() {
  // tried_ is set before any host call, so a first attempt that throws is never repeated.
  if (tried_) return;
  tried_ = true;
  host_.CreateDrawing();
  // A zero-sized client area still gets a 1x1 surface.
  host_.MakeBackSurface(back_, std::max(host_.ClientWidth(), 1), std::max(host_.ClientHeight(), 1));
  surface_ = &back_;
  initialized_ = true;
  for (TDXDrawClient* client : clients_) client->DXDrawInitialized(*this);
  if (OnInitialize) OnInitialize();
  back_.Fill(0);
}

void TDXDraw::Finalize() {
  if (!initialized_) return;
  if (OnFinalize) OnFinalize();
  for (TDXDrawClient* client : clients_) client->DXDrawFinalized();
  initialized_ = false;
  surface_ = nullptr;
  host_.ReleaseDrawing();
}

bool TDXDraw::SurfacesUsable() {
  switch (host_.CheckSurface()) {
    case TSurfaceState::Usable: return true;
    // A restored surface is cleared before it counts as usable again.
    case TSurfaceState::Restored: back_.Fill(0); return true;
    case TSurfaceState::Lost: return false;
  }
  return false;
}

// The answer is also kept for LastReady.
bool TDXDraw::Ready() { return last_ready_ = initialized_ && SurfacesUsable(); }

void TDXDraw::Flip() {
  if (initialized_ && SurfacesUsable()) host_.Present(back_);
}

void TDXDraw::Paint() { Flip(); }

void TDXDraw::Resize(int width, int height) {
  if (!initialized_) return;
  host_.MakeBackSurface(back_, std::max(width, 1), std::max(height, 1));
  back_.Fill(0);  // the window's pixels come as they are
}
