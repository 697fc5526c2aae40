#pragma once
// Where a replay is and how it goes on, as a video player's controls have it: playing
// or paused, at a speed from a quarter to eight times, a frame call of the recording
// at a time. It knows nothing of pictures or keys.
#include <cstdint>
#include <string>

class TReplayClock {
 public:
  // The frame calls of a recording of the game, which runs 60 a second.
  static constexpr std::int64_t kFramesPerSecond = 60;

  // At frame call 0, playing, at the normal speed.
  explicit TReplayClock(std::int64_t frames);

  // One tick of the window: on by as many frame calls as the speed makes (a quarter of
  // one at the slowest), pausing on the last.
  void Tick();
  // Pauses, or goes on; going on from the last frame call starts again from the first.
  void TogglePause();
  // To `frame`, within the recording; playing or paused as before, but paused at the end.
  void SeekTo(std::int64_t frame);
  void SeekBy(std::int64_t frames) { SeekTo(frame_ + frames); }
  // One frame call on or back, paused there.
  void Step(std::int64_t frames);
  // Twice or half as fast, within a quarter and eight times.
  void Faster();
  void Slower();

  std::int64_t Frame() const { return frame_; }
  std::int64_t LastFrame() const { return last_; }
  bool Paused() const { return paused_; }
  // The speed as a player reads it: "1/4x" to "8x".
  std::string Speed() const;

 private:
  std::int64_t last_;
  std::int64_t frame_ = 0;
  bool paused_ = false;
  int quarters_ = 4;  // quarter frame calls per tick
  int partial_ = 0;   // quarters of a frame call gone by towards the next
};

// The window's caption while watching: the time and the frame call of the recording,
// the speed, and whether it is paused.
std::string ReplayCaption(const TReplayClock& clock);
