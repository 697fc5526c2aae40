#pragma once
// The application object and its message loop: waiting events come first,
// one per pass; a pass that finds none runs the idle handler (the frame timer).
#include <functional>
#include <string>
#include <utility>
#include <vector>

#include "host/host.h"

class TForm;

class TApplication {
 public:
  explicit TApplication(THost& host) : host_(host) {}

  // Shows the main form and handles events until Terminate; then lets the form go.
  void Run(TForm& main_form);
  void Terminate() { terminated_ = true; }
  bool Terminated() const { return terminated_; }

  // Active from creation on; follows the window's focus afterwards.
  bool Active() const { return active_; }
  void SetActive(bool active);
  // `owner` is told of every change of Active until it is removed.
  void AddActiveListener(const void* owner, std::function<void(bool)> listener);
  void RemoveActiveListener(const void* owner);

  // Run on every pass of the loop that finds no event waiting (empty: sleep until one).
  void SetIdleHandler(std::function<void()> handler) { idle_ = std::move(handler); }
  bool HasIdleHandler() const { return static_cast<bool>(idle_); }

  // Handles every event waiting now, then makes one idle pass: what one turn of Run does
  // when it finds the queue empty. Drives the game headless, one frame per call.
  void ProcessMessages(TForm& form);
  void Idle();

  // Runs `work`; an exception escaping it is shown in the error box, and the loop goes on.
  void Guard(const std::function<void()>& work);
  void Dispatch(TForm& form, const THostEvent& event);
  // Told of every event just before it is dispatched (a recording listens).
  std::function<void(const THostEvent&)> OnMessage;

  THost& Host() { return host_; }

 private:
  THost& host_;
  bool terminated_ = false;
  bool active_ = true;
  std::function<void()> idle_;
  std::vector<std::pair<const void*, std::function<void(bool)>>> active_listeners_;
};

// Ten-a-penny hidden text field; the game keeps key flags in some.
struct TEdit {
  std::string Text = "0";
  bool Visible = false;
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
  virtual void KeyDown(std::uint16_t) {}
  virtual void KeyUp(std::uint16_t) {}
  virtual void Resize(int, int) {}
  virtual void Paint() {}

  TApplication& Application;
};
