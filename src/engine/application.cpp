#include "engine/application.h"

#include <exception>

void TApplication::Run(TForm& main_form) {
  Guard([&] { main_form.Show(); });
  THostEvent event;
  while (!terminated_) {
    if (host_.NextEvent(event, false)) {
      Dispatch(main_form, event);
    } else if (idle_) {
      Idle();
    } else if (host_.NextEvent(event, true)) {
      Dispatch(main_form, event);
    }
  }
  main_form.Destroy();
}

void TApplication::ProcessMessages(TForm& form) {
  THostEvent event;
  while (host_.NextEvent(event, false)) Dispatch(form, event);
}

void TApplication::Idle() {
  if (idle_) Guard(idle_);
}

void TApplication::SetActive(bool active) {
  if (active == active_) return;
  active_ = active;
  for (const auto& [owner, listener] : active_listeners_) listener(active);
}

void TApplication::AddActiveListener(const void* owner, std::function<void(bool)> listener) {
  active_listeners_.emplace_back(owner, std::move(listener));
}

void TApplication::RemoveActiveListener(const void* owner) {
  std::erase_if(active_listeners_, [owner](const auto& entry) { return entry.first == owner; });
}

void TApplication::Guard(const std::function<void()>& work) {
  try {
    work();
  } catch (const std::exception& error) {
    host_.ShowError(error.what());
  }
}

void TApplication::Dispatch(TForm& form, const THostEvent& event) {
  using K = THostEvent::EKind;
  if (OnMessage) OnMessage(event);
  Guard([&] {
    switch (event.Kind) {
      case K::KeyDown: form.KeyDown(event.Key); break;
      case K::KeyUp: form.KeyUp(event.Key); break;
      case K::FocusGained: SetActive(true); break;
      case K::FocusLost: SetActive(false); break;
      case K::Resized: form.Resize(event.Width, event.Height); break;
      case K::Exposed: form.Paint(); break;
      case K::Close: Terminate(); break;
    }
  });
}
