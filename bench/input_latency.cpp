// Frames from a key pressed to the first picture that shows it, in-process on the
// headless host: the game played alone, and the same game as a netplay host with each
// input delay playing a joiner over a link without delay. The local plane never waits
// for the network (the other plane is predicted), so the link's delay changes nothing
// here; only the input delay does. Each game is played twice from the start, once with
// player 1's Right arrow pressed before frame call kPress and once without: the first
// frame call whose state differs is the first whose picture differs, as a frame moves
// everything before it draws. Prints Markdown.
#include <cstdint>
#include <deque>
#include <iostream>
#include <memory>
#include <optional>
#include <string>
#include <vector>

#include "headless_game.h"
#include "netgame/netplay_game.h"
#include "netgame/state_hash.h"

namespace {

constexpr std::int32_t kPress = 300, kLast = 330;
constexpr std::uint16_t kRight = 0x27;
constexpr std::uint32_t kFrameMs = 17;

// One way of a link that delivers at once, the sender named as the other side knows it.
class TPipe : public TTransport {
 public:
  TPipe(std::deque<TDatagram>& out, std::deque<TDatagram>& in, std::string self)
      : out_(out), in_(in), self_(std::move(self)) {}
  void Send(const TDatagram& datagram) override { out_.push_back({self_, datagram.Bytes}); }
  std::optional<TDatagram> Poll() override {
    if (in_.empty()) return std::nullopt;
    TDatagram datagram = std::move(in_.front());
    in_.pop_front();
    return datagram;
  }

 private:
  std::deque<TDatagram>& out_;
  std::deque<TDatagram>& in_;
  std::string self_;
};

TNetplaySettings Settings(ERole role, int input_delay) {
  TNetplaySettings settings;
  settings.Role = role;
  settings.Host = "host";
  settings.Code = "K7QM3XPH";
  settings.Game = "bench";
  settings.Fingerprint = DeterminismFingerprint();
  settings.InputDelay = input_delay;
  return settings;
}

std::int32_t Ticks(const TForm1& form) {
  TGameState state;
  form.Game.Save(state);
  return state.Ticks;
}

// The first game's state after each of its frame calls up to kLast, by frame call;
// `delay`: none for the game alone, else the netplay host's input delay.
std::vector<TGameState> Play(std::optional<int> delay, bool press) {
  THeadlessGame game, other;
  std::deque<TDatagram> to_host, to_joiner;
  TPipe host_end(to_joiner, to_host, "host"), joiner_end(to_host, to_joiner, "joiner");
  std::unique_ptr<TNetplayGame> host, joiner;
  const auto quiet = [](const std::string&) {};
  if (delay) {
    host = std::make_unique<TNetplayGame>(game.session, host_end, Settings(ERole::Host, *delay),
                                          TSessionRecording{}, quiet, quiet);
    joiner =
        std::make_unique<TNetplayGame>(other.session, joiner_end, Settings(ERole::Joiner, *delay),
                                       TSessionRecording{}, quiet, quiet);
  }
  std::vector<TGameState> states(kLast + 1);
  bool pressed = false;
  for (int step = 0; step < 10 * kLast && Ticks(game.form) <= kLast; ++step) {
    if (press && !pressed && Ticks(game.form) == kPress) {
      game.host.PostKey(THostEvent::EKind::KeyDown, kRight, kRight);
      pressed = true;
    }
    game.host.Clock += kFrameMs;
    other.host.Clock += kFrameMs;
    game.Frame();
    if (delay) other.Frame();
    const std::int32_t ticks = Ticks(game.form);
    if (ticks >= 1 && ticks <= kLast + 1)
      game.form.Game.Save(states[static_cast<std::size_t>(ticks - 1)]);
  }
  return states;
}

// Frame calls from the key to the first picture that shows it, that one counted: 1 is
// the very next picture. None if no picture up to kLast does.
std::optional<int> Latency(std::optional<int> delay) {
  const auto with = Play(delay, true), without = Play(delay, false);
  for (std::int32_t frame = kPress; frame <= kLast; ++frame)
    if (!(with[static_cast<std::size_t>(frame)] == without[static_cast<std::size_t>(frame)]))
      return frame - kPress + 1;
  return std::nullopt;
}

std::string Shown(std::optional<int> frames) {
  return frames ? std::to_string(*frames) + " (" + std::to_string(*frames * 1000 / 60) + " ms)"
                : "not shown";
}

}  // namespace

int main() {
  std::cout << "| play | frames from the key to the first picture showing it (at 60 fps) |\n"
               "|---|---:|\n";
  std::cout << "| alone | " << Shown(Latency(std::nullopt)) << " |\n";
  for (const int delay : {0, 2, 4})
    std::cout << "| netplay, input delay " << delay << (delay == 2 ? " (default)" : "") << " | "
              << Shown(Latency(delay)) << " |\n";
}
