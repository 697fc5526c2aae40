#include "host/headless/headless_host.h"

#include <ostream>

THeadlessHost::THeadlessHost(std::ostream& errors) : errors_out_(errors) {}

bool THeadlessHost::NextEvent(THostEvent& event) {
  if (events_.empty()) return false;
  event = events_.front();
  events_.pop_front();
  return true;
}

void THeadlessHost::Post(const THostEvent& event) {
  using K = THostEvent::EKind;
  if (event.Kind == K::KeyDown) held_.insert(event.KeyName);
  if (event.Kind == K::KeyUp) held_.erase(event.KeyName);
  events_.push_back(event);
}

void THeadlessHost::PostKey(THostEvent::EKind kind, const TKeyName& key) {
  THostEvent event;
  event.Kind = kind;
  event.Key = key.Code;
  event.KeyName = key.Name;
  event.Repeat = kind == THostEvent::EKind::KeyDown && Held(key.Name);
  Post(event);
}

TSurfaceState THeadlessHost::CheckSurface() {
  return SurfaceLost ? TSurfaceState::Lost : TSurfaceState::Usable;
}

void THeadlessHost::Present(const TSurface& back) {
  shown_ = back;
  ++presents_;
}

void THeadlessHost::ShowError(const std::string& message) {
  ++errors_;
  errors_out_ << message << '\n';
}

void THeadlessHost::ReadKeyboard(std::bitset<256>& down) {
  down.reset();
  for (const std::string& name : held_)
    if (const TKeyName* key = FindKeyName(name)) down.set(key->Code);
}
