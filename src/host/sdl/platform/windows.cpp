// Windows: SDL's own video driver (there is always a display), a sleep that is
// not rounded up to the system timer's 15.6 ms ticks, and errors and answers in a
// message box when the program has no console to print them on.
#include <SDL.h>
#include <windows.h>

#include <chrono>
#include <functional>
#include <iostream>
#include <optional>
#include <sstream>
#include <string>

#include "host/sdl/native_program.h"
#include "host/sdl/sdl_platform.h"

namespace {

// CREATE_WAITABLE_TIMER_HIGH_RESOLUTION, which MinGW-w64 10's headers lack.
constexpr DWORD kHighResolution = 0x2;

// Sleeps that end within about half a millisecond of their due time. Windows 10
// 1803 and later have high-resolution waitable timers, which leave the rest of the
// system alone; before that, only raising the whole system's timer rate to 1 ms (for
// as long as the game runs) keeps a sleep from lasting a whole 15.6 ms tick.
class TPreciseSleep {
 public:
  TPreciseSleep()
      : timer_(CreateWaitableTimerExW(nullptr, nullptr, kHighResolution, TIMER_ALL_ACCESS)) {
    if (!timer_) raised_rate_ = timeBeginPeriod(1) == TIMERR_NOERROR;
  }
  ~TPreciseSleep() {
    if (timer_) CloseHandle(timer_);
    if (raised_rate_) timeEndPeriod(1);
  }
  TPreciseSleep(const TPreciseSleep&) = delete;
  TPreciseSleep& operator=(const TPreciseSleep&) = delete;

  void operator()(std::chrono::nanoseconds wait) {
    LARGE_INTEGER due;
    due.QuadPart = -((wait.count() + 99) / 100);  // relative, in units of 100 ns
    if (timer_ && SetWaitableTimer(timer_, &due, 0, nullptr, nullptr, FALSE) &&
        WaitForSingleObject(timer_, INFINITE) == WAIT_OBJECT_0)
      return;
    Sleep(static_cast<DWORD>(std::chrono::ceil<std::chrono::milliseconds>(wait).count()));
  }

 private:
  HANDLE timer_;
  bool raised_rate_ = false;
};

// A program of the GUI subsystem started from Explorer has no standard handles; one
// started with its output redirected, or under Wine from a shell, has.
bool HasHandle(DWORD which) {
  const HANDLE handle = GetStdHandle(which);
  return handle && handle != INVALID_HANDLE_VALUE && GetFileType(handle) != FILE_TYPE_UNKNOWN;
}

// Collects what `stream` is given, instead of passing it on, for as long as it lives.
class TCollected {
 public:
  explicit TCollected(std::ostream& stream) : stream_(stream), own_(stream.rdbuf(text_.rdbuf())) {}
  ~TCollected() { stream_.rdbuf(own_); }
  TCollected(const TCollected&) = delete;
  TCollected& operator=(const TCollected&) = delete;
  std::string Text() const { return text_.str(); }

 private:
  std::ostringstream text_;
  std::ostream& stream_;
  std::streambuf* own_;
};

}  // namespace

void PrepareVideo() {}

// Windows tells SDL every size it gives a window, the full screen's too.
bool WindowSizeOnDisplay(SDL_Window*, int&, int&) { return false; }

void SleepUntil(std::chrono::steady_clock::time_point deadline) {
  static TPreciseSleep sleep;
  const auto wait = deadline - std::chrono::steady_clock::now();
  if (wait > std::chrono::steady_clock::duration::zero()) sleep(wait);
}

// Windows does not take the display away from a running program.
void WhenDisplayLost(std::function<void(const std::string&)>) {}

int ShowingMessages(const std::function<int()>& program) {
  if (HasHandle(STD_ERROR_HANDLE)) return program();
  std::optional<TCollected> answers;  // the help or the version, asked for without a console
  if (!HasHandle(STD_OUTPUT_HANDLE)) answers.emplace(std::cout);
  TCollected errors(std::cerr);
  const int status = program();  // which answers every exception with a status
  // Only what ended the program: a note of a game that ended well (the display's
  // refresh rate, say) is no error, and an error the game played on after was
  // shown in a box of the window's own at the time.
  if (status != 0 && !errors.Text().empty())
    SDL_ShowSimpleMessageBox(SDL_MESSAGEBOX_ERROR, "TwinFire", errors.Text().c_str(), nullptr);
  else if (status == 0 && answers && !answers->Text().empty())
    SDL_ShowSimpleMessageBox(SDL_MESSAGEBOX_INFORMATION, "TwinFire", answers->Text().c_str(),
                             nullptr);
  return status;
}
