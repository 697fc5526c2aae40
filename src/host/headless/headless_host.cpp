/*
 * Plays the host's part in memory. Events wait in a queue that NextEvent empties in order. Held
 * keys are kept by position for PostKey and ReadKeyboard. Present copies the back surface and
 * counts the copies.
 */
#include "host/headless/headless_host.h"

#include <algorithm>
#include <ostream>

namespace {

// Either Shift key's virtual-key code.
constexpr std::uint16_t kShift = 0x10;

}  // namespace

THeadlessHost::THeadlessHost(std::ostream& errors) : errors_out_(errors) {}

bool THeadlessHost::NextEvent(THostEvent& event) {
  if (events_.empty()) return false;
  event = events_.front();
  events_.pop_front();
  return true;
}

void THeadlessHost::Post(const THostEvent& event) { events_.push_back(event); }

void THeadlessHost::PostKey(THostEvent::EKind kind, std::uint16_t code, int position) {
  THostEvent event;
  event.Kind = kind;
  event.Key = code;
  // Repeat and Shift are read before held_ changes. A Shift press therefore has no Shift of its
  // own, but its release does.
  event.Repeat = kind == THostEvent::EKind::KeyDown && Held(position);
  // std::any_of rather than its ranges form, which the browser build's library lacks.
  event.Shift = std::any_of(held_.begin(), held_.end(),
                            [](const auto& held) { return held.second == kShift; });
  if (kind == THostEvent::EKind::KeyDown)
    held_[position] = code;
  else
    held_.erase(position);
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
  // Codes of 256 or more are left out. Two held positions sharing a code set one bit.
  for (const auto& [position, code] : held_)
    if (code < down.size()) down.set(code);
}
