#pragma once
// The application object and its message loop, one step at a time: a step
// handles every event waiting, then makes one idle pass (the frame timer's
// tick). Steps never wait; whoever drives them (the native loop, the browser's
// animation frames, the headless runner) decides when the next one comes.
#include <functional>
#include <set>
#include <string>

#include "engine/listeners.h"
#include "host/host.h"

class TForm;

class TApplication {
 public:
  explicit TApplication(THost& host) : host_(host) {}

  // Shows the main form; the steps that follow hand it their events.
  void Start(TForm& main_form);
  // Handles the events waiting now, then runs the idle handler once. False once the
  // application has terminated: no idle pass then, and no more steps should come.
  bool Step();
  // Lets the main form go (its window goes away).
  void Finish();
  void Terminate() { terminated_ = true; }
  bool Terminated() const { return terminated_; }

  // Active from creation on; follows the window's focus afterwards.
  bool Active() const { return active_; }
  void SetActive(bool active);
  // `owner` is told of every change of Active until it is removed.
  void AddActiveListener(const void* owner, std::function<void(bool)> listener);
  void RemoveActiveListener(const void* owner);

  // `owner`'s handler runs on every idle pass until it is removed; a step without
  // any only handles events (and a native loop then sleeps until the next one).
  void AddIdleHandler(const void* owner, std::function<void()> handler);
  void RemoveIdleHandler(const void* owner);
  bool HasIdleHandlers() const { return !idle_handlers_.Empty(); }

  // Handles every event waiting now, without an idle pass (until the application
  // terminates).
  void ProcessMessages();
  void Idle();

  // Runs `work`; an exception escaping it is shown in the error box, and the loop goes on.
  // A message already shown is not shown again: a frame that fails the same way on every
  // tick would otherwise open a box per tick, each waiting for the player.
  void Guard(const std::function<void()>& work);
  // `owner` is told of every event just before it is dispatched, until it is removed
  // (a recording listens).
  void AddMessageListener(const void* owner, std::function<void(const THostEvent&)> listener);
  void RemoveMessageListener(const void* owner);

  THost& Host() { return host_; }

 private:
  void Dispatch(const THostEvent& event);

  THost& host_;
  TForm* main_form_ = nullptr;
  bool terminated_ = false;
  bool active_ = true;
  TListeners<> idle_handlers_;
  TListeners<bool> active_listeners_;
  TListeners<const THostEvent&> message_listeners_;
  std::set<std::string> shown_errors_;
};

// Ten-a-penny hidden text field; the game keeps key flags in some.
struct TEdit {
  std::string Text = "0";
};

// A window of the application. The message loop hands it its events.
class TForm {
 public:
  explicit TForm(TApplication& application) : Application(application) {}
  virtual ~TForm() = default;
  TForm(const TForm&) = delete;
  TForm& operator=(const TForm&) = delete;

  virtual void Show() {}
  // The window goes away (the message loop has ended).
  virtual void Destroy() {}
  // A key went down; `shift`: with a Shift key held.
  virtual void KeyDown(std::uint16_t /*key*/, bool /*shift*/) {}
  virtual void KeyUp(std::uint16_t) {}
  virtual void Resize(int, int) {}
  virtual void Paint() {}

  TApplication& Application;
};
