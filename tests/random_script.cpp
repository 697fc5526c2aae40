#include "random_script.h"

#include <algorithm>
#include <random>
#include <string>

#include "host/key_names.h"

namespace {

// The keys the players use; every other key name is drawn too, less often.
const std::vector<std::string> kPlayerKeys = {
    "Up",  "Down", "Left", "Right",  "K",       "J", "H", "L", "KP8", "KP2",
    "KP4", "KP6",  "X",    "Return", "KPEnter", "W", "S", "A", "D",   "Q"};

}  // namespace

// Long holds, bursts of rapid presses and releases, single events of any key
// (a press of a held key is a repeat) and runs of frames that are not Ready.
std::vector<TScriptEvent> RandomScript(std::uint32_t seed) {
  std::mt19937 random(seed);
  auto below = [&](std::uint32_t n) { return static_cast<std::int64_t>(random() % n); };
  const auto names = KeyNames();
  auto any_key = [&] {
    return below(2) ? FindKeyName(kPlayerKeys[below(kPlayerKeys.size())])
                    : &names[below(names.size())];
  };
  using K = TScriptEvent::EKind;
  std::vector<TScriptEvent> events;
  for (std::int64_t frame = 0; frame < kRandomScriptFrames; ++frame) {
    const std::int64_t roll = below(1000);
    if (roll < 8) {
      const TKeyName* key = any_key();
      events.push_back({frame, K::Down, key});
      events.push_back({frame + 50 + below(1000), K::Up, key});
    } else if (roll < 12) {
      const TKeyName* key = any_key();
      const std::int64_t toggles = 4 + below(30);
      for (std::int64_t i = 0, at = frame; i < toggles; ++i, at += 1 + below(3))
        events.push_back({at, i % 2 ? K::Up : K::Down, key});
    } else if (roll < 40) {
      events.push_back({frame, below(2) ? K::Up : K::Down, any_key()});
    } else if (roll < 44) {
      const std::int64_t run = 1 + below(5);
      for (std::int64_t i = 0; i < run; ++i) events.push_back({frame + i, K::Unready});
    }
  }
  std::stable_sort(events.begin(), events.end(),
                   [](const TScriptEvent& a, const TScriptEvent& b) { return a.Frame < b.Frame; });
  return events;
}
