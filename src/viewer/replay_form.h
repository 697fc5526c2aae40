#pragma once
// The window of a replay: the recorded game's pictures, one frame call per tick of its
// timer at the normal speed, and a video player's keys. The players' keys do nothing.
//
//   Space        pause, go on (from the start once at the end)
//   Right, Left  5 seconds on, back; with Shift one frame call, paused
//   Page Up/Down 60 seconds on, back
//   Home, End    the first, the last frame call
//   +, -         faster, slower: from a quarter to eight times
//   F1, H        these keys in the caption, or not (they are there until a key is used)
#include <cstdint>
#include <string>

#include "engine/application.h"
#include "engine/dx_draw.h"
#include "engine/dx_timer.h"
#include "viewer/replay_clock.h"
#include "viewer/replay_picture.h"
#include "viewer/replay_timeline.h"

class TReplayForm : public TForm {
 public:
  TReplayForm(TApplication& application, const TReplayTimeline& timeline);
  ~TReplayForm() override;

  void Show() override;
  void Destroy() override;
  void KeyDown(std::uint16_t key, bool shift) override;
  void Resize(int width, int height) override;
  void Paint() override { Present(); }

  const TReplayClock& Clock() const { return clock_; }

 private:
  void Tick();
  // Shows the clock's frame call, if it is not on the window yet, and says where it is.
  void ShowFrame();
  // The picture on the window again, as after a resize or where it was uncovered.
  void Present();
  // The timer runs while the replay plays, so that a paused replay waits for keys.
  void FollowPause();

  TDXDraw DXDraw;
  TDXTimer DXTimer;
  TReplayClock clock_;
  TReplayPicture picture_;
  std::int64_t shown_ = -1;  // the frame call of the picture; -1: none yet
  std::string caption_;
  bool hint_ = true;  // the keys are in the caption
};
