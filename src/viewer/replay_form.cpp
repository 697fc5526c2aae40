#include "viewer/replay_form.h"

#include <algorithm>
#include <cstring>

namespace {

// The keys, by their virtual-key codes.
constexpr std::uint16_t kSpace = 0x20, kPageUp = 0x21, kPageDown = 0x22, kEnd = 0x23, kHome = 0x24,
                        kLeft = 0x25, kRight = 0x27, kPadPlus = 0x6B, kPadMinus = 0x6D,
                        kPlus = 0xBB, kMinus = 0xBD, kF1 = 0x70, kH = 'H';

// The keys, for whoever has not read about them: after the caption as the replay opens,
// until another key is used, and again with F1 or H.
constexpr char kKeysHint[] =
    "  -  Space pause, Left/Right 5 s (Shift: a frame), Page Up/Down 60 s, Home, End, "
    "+/- speed, F1 or H: this hint";

constexpr std::int64_t kShortJump = 5 * TReplayClock::kFramesPerSecond;
constexpr std::int64_t kLongJump = 60 * TReplayClock::kFramesPerSecond;

// The game's picture at the top left of `back`, whatever the window's size.
void CopyPicture(const TSurface& picture, TSurface& back) {
  const int width = std::min(picture.Width(), back.Width());
  const int height = std::min(picture.Height(), back.Height());
  for (int y = 0; y < height; ++y)
    std::memcpy(back.Row(y), picture.Row(y), static_cast<std::size_t>(width) * sizeof(TColor));
}

}  // namespace

TReplayForm::TReplayForm(TApplication& application, const TReplayTimeline& timeline)
    : TForm(application),
      DXDraw(application.Host()),
      DXTimer(application),
      clock_(timeline.Frames()),
      picture_(timeline) {
  // A replay plays on behind other windows, as a video does.
  DXTimer.ActiveOnly = false;
  DXTimer.OnTimer = [this](TDXTimer&, std::int32_t) { Tick(); };
  DXTimer.Loaded();
}

TReplayForm::~TReplayForm() { DXDraw.Finalize(); }

void TReplayForm::Show() {
  Application.Host().ShowWindow();
  DXDraw.Initialize();
  ShowFrame();
  FollowPause();
}

void TReplayForm::Destroy() {
  DXTimer.SetEnabled(false);
  DXDraw.Finalize();
}

void TReplayForm::KeyDown(std::uint16_t key, bool shift) {
  bool hint = false;
  switch (key) {
    case kF1:
    case kH: hint = !hint_; break;
    case kSpace: clock_.TogglePause(); break;
    case kRight: shift ? clock_.Step(1) : clock_.SeekBy(kShortJump); break;
    case kLeft: shift ? clock_.Step(-1) : clock_.SeekBy(-kShortJump); break;
    case kPageUp: clock_.SeekBy(kLongJump); break;
    case kPageDown: clock_.SeekBy(-kLongJump); break;
    case kHome: clock_.SeekTo(0); break;
    case kEnd: clock_.SeekTo(clock_.LastFrame()); break;
    case kPlus:
    case kPadPlus: clock_.Faster(); break;
    case kMinus:
    case kPadMinus: clock_.Slower(); break;
    default: return;
  }
  hint_ = hint;
  ShowFrame();
  FollowPause();
}

void TReplayForm::Resize(int width, int height) {
  DXDraw.Resize(width, height);
  Present();
}

void TReplayForm::Tick() {
  clock_.Tick();
  ShowFrame();
  FollowPause();
}

void TReplayForm::ShowFrame() {
  if (clock_.Frame() != shown_) {
    picture_.Show(clock_.Frame());
    shown_ = clock_.Frame();
  }
  Present();
  if (std::string caption = ReplayCaption(clock_) + (hint_ ? kKeysHint : ""); caption != caption_) {
    caption_ = std::move(caption);
    Application.Host().SetCaption(caption_);
  }
}

// Every tick presents, also one that shows the same frame call again (slower than
// normal): where pictures go on the vertical blank, presenting is the pace.
void TReplayForm::Present() {
  if (!DXDraw.Ready()) return;
  CopyPicture(picture_.Shown(), *DXDraw.Surface());
  DXDraw.Flip();
}

void TReplayForm::FollowPause() { DXTimer.SetEnabled(!clock_.Paused()); }
