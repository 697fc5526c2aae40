/*
 * Plays confirmed frames on a headless session, posting a key press or release for each control
 * that changed since the last frame, then stepping once; held_ keeps the last frame's controls so
 * that unchanged keys post nothing.
 */
#include "netplay/confirmed_game.h"

#include "replay/control_keys.h"

TConfirmedGame::TConfirmedGame(TSessionRecording recording)
    : session_(std::make_unique<THeadlessHost>(errors_), recording),
      host_(static_cast<THeadlessHost&>(session_.Host())) {}

void TConfirmedGame::Play(const TFrameInput& input) {
  for (const TControlKey& key : ControlKeys()) {
    const bool now = key.Held(input);
    if (now == key.Held(held_)) continue;
    host_.PostKey(now ? THostEvent::EKind::KeyDown : THostEvent::EKind::KeyUp, key.Key->Code,
                  KeyPosition(*key.Key));
  }
  held_ = input;
  session_.Step();
  host_.Clock += 16;  // as the runner's clock goes; the game reads none
}
