/*
 * Runs the message loop one step at a time. Start records the main form and shows it. Each Step
 * drains the waiting host events through Dispatch, then runs the idle handlers unless the
 * application has terminated. Finish destroys the form. Each event goes first to the message
 * listeners, then to the form or to the active and terminated state. Guard wraps form calls and
 * idle handlers, so an exception turns into an error box, with each distinct message shown once
 * per run.
 */
#include "engine/application.h"

#include <exception>

void TApplication::Start(TForm& main_form) {
  main_form_ = &main_form;
  Guard([&] { main_form.Show(); });
}

bool TApplication::Step() {
  ProcessMessages();
  // A Close event handled during ProcessMessages sets terminated_, so the idle pass is skipped and
  // no frame runs after the close.
  if (!terminated_) Idle();
  return !terminated_;
}

void TApplication::Finish() {
  if (main_form_) main_form_->Destroy();
  main_form_ = nullptr;
}

void TApplication::ProcessMessages() {
  if (!main_form_) return;  // events wait for the main form
  THostEvent event;
  while (!terminated_ && host_.NextEvent(event)) Dispatch(event);
}

void TApplication::Idle() {
  // Each guarded on its own: one that fails does not keep the others from running.
  idle_handlers_.Each([this](const std::function<void()>& handler) { Guard(handler); });
}

void TApplication::AddIdleHandler(const void* owner, std::function<void()> handler) {
  idle_handlers_.Add(owner, std::move(handler));
}

void TApplication::RemoveIdleHandler(const void* owner) { idle_handlers_.Remove(owner); }

void TApplication::SetActive(bool active) {
  // Only a real change notifies the listeners; two focus events of the same kind in a row notify
  // once.
  if (active == active_) return;
  active_ = active;
  active_listeners_.Call(active);
}

void TApplication::AddActiveListener(const void* owner, std::function<void(bool)> listener) {
  active_listeners_.Add(owner, std::move(listener));
}

void TApplication::RemoveActiveListener(const void* owner) { active_listeners_.Remove(owner); }

void TApplication::AddMessageListener(const void* owner,
                                      std::function<void(const THostEvent&)> listener) {
  message_listeners_.Add(owner, std::move(listener));
}

void TApplication::RemoveMessageListener(const void* owner) { message_listeners_.Remove(owner); }

void TApplication::Guard(const std::function<void()>& work) {
  try {
    work();
  } catch (const std::exception& error) {
    // insert's second is false when the text is already in the set, so only a new message opens a
    // box.
    if (shown_errors_.insert(error.what()).second) host_.ShowError(error.what());
  }
}

void TApplication::Dispatch(const THostEvent& event) {
  using K = THostEvent::EKind;
  // The listeners run outside Guard, so an exception from one of them leaves the step instead of
  // reaching the error box.
  message_listeners_.Call(event);
  Guard([&] {
    switch (event.Kind) {
      case K::KeyDown: main_form_->KeyDown(event.Key, event.Shift); break;
      case K::KeyUp: main_form_->KeyUp(event.Key); break;
      case K::FocusGained: SetActive(true); break;
      case K::FocusLost: SetActive(false); break;
      case K::Resized: main_form_->Resize(event.Width, event.Height); break;
      case K::Exposed: main_form_->Paint(); break;
      case K::Close: Terminate(); break;
    }
  });
}
