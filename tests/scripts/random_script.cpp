/*
 * Builds key-event scripts for whole-game runs. RandomScript draws everything from one
 * std::mt19937 seeded by the caller, so a seed fixes the script. Each frame gets one roll, which
 * picks a long hold, a burst of presses and releases, a single event or a run of frames that are
 * not Ready. LevelScript needs no randomness: it holds both fire keys from frame 0 and reverses
 * each plane's steering on fixed periods. Both functions append events out of frame order and
 * finish with a stable sort by frame.
 */
#include "scripts/random_script.h"

#include <algorithm>
#include <random>
#include <string>

namespace {

// The keys the players use; every other key name is drawn too, less often.
const std::vector<std::string> kPlayerKeys = {
    "Up",  "Down", "Left", "Right",  "K",       "J", "H", "L", "KP8", "KP2",
    "KP4", "KP6",  "X",    "Return", "KPEnter", "W", "S", "A", "D",   "Q"};

}  // namespace

std::vector<TScriptEvent> RandomScript(std::uint32_t seed) {
  std::mt19937 random(seed);
  // Gives a value from 0 to n - 1.
  auto below = [&](std::uint32_t n) { return static_cast<std::int64_t>(random() % n); };
  const auto names = KeyNames();
  auto any_key = [&] {
    // Half the picks come from the 20 player keys, the others from the whole KeyNames() list.
    return below(2) ? FindKeyName(kPlayerKeys[below(kPlayerKeys.size())])
                    : &names[below(names.size())];
  };
  using K = TScriptEvent::EKind;
  std::vector<TScriptEvent> events;
  for (std::int64_t frame = 0; frame < kPropertyFrames; ++frame) {
    // Out of 1000 rolls, 0-7 start a hold (0.8%), 8-11 a burst, 12-39 a single event, 40-43 a
    // not-Ready run, and the rest add nothing.
    const std::int64_t roll = below(1000);
    if (roll < 8) {
      const TKeyName* key = any_key();
      events.push_back({frame, K::Down, key});
      events.push_back({frame + 50 + below(1000), K::Up, key});
    } else if (roll < 12) {
      const TKeyName* key = any_key();
      const std::int64_t toggles = 4 + below(30);
      // Between 4 and 33 alternating events, starting with Down, 1 to 3 frames apart. An odd count
      // leaves the key held.
      for (std::int64_t i = 0, at = frame; i < toggles; ++i, at += 1 + below(3))
        events.push_back({at, i % 2 ? K::Up : K::Down, key});
    } else if (roll < 40) {
      events.push_back({frame, below(2) ? K::Up : K::Down, any_key()});
    } else if (roll < 44) {
      const std::int64_t run = 1 + below(5);
      for (std::int64_t i = 0; i < run; ++i) events.push_back({frame + i, K::Unready});
    }
  }
  // The stable sort keeps events of one frame in the order they were pushed, such as a burst's
  // Down before its Up.
  std::stable_sort(events.begin(), events.end(),
                   [](const TScriptEvent& a, const TScriptEvent& b) { return a.Frame < b.Frame; });
  return events;
}

std::vector<TScriptEvent> LevelScript() {
  using K = TScriptEvent::EKind;
  std::vector<TScriptEvent> events = {{0, K::Down, FindKeyName("X")},
                                      {0, K::Down, FindKeyName("Q")}};
  // Across the playfield in 230 frames and up or down it in 220, the planes opposite ways.
  auto steer = [&](std::int64_t frame, bool way, const char* one, const char* other) {
    if (frame > 0) events.push_back({frame, K::Up, FindKeyName(way ? other : one)});
    events.push_back({frame, K::Down, FindKeyName(way ? one : other)});
  };
  for (std::int64_t frame = 0; frame < kLevelFrames; ++frame) {
    if (frame % 230 == 0) {
      // Frames 0, 460 and so on steer player 1 right and player 2 with A. Frames 230, 690 and so
      // on reverse both, so the planes always head opposite ways.
      const bool right = frame / 230 % 2 == 0;
      steer(frame, right, "Right", "Left");
      steer(frame, right, "A", "D");
    }
    if (frame % 220 == 0) {
      const bool up = frame / 220 % 2 == 0;
      steer(frame, up, "Up", "Down");
      steer(frame, up, "S", "W");
    }
  }
  std::stable_sort(events.begin(), events.end(),
                   [](const TScriptEvent& a, const TScriptEvent& b) { return a.Frame < b.Frame; });
  return events;
}
