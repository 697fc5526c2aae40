#include "netgame/netplay_game.h"

#include <utility>

namespace {

// A desync is told to the other side for a little while before this one ends.
constexpr std::int64_t kDesyncLingerMs = 1000;
// Datagrams taken in one frame at most: a flood of them costs a bounded part of a frame,
// and what is left waits for the next (or is dropped by the system when its buffer is
// full). The other side sends one a frame.
constexpr int kDatagramsPerTick = 256;

}  // namespace

TNetplayGame::TNetplayGame(TSession& session, TTransport& transport, TNetplaySettings settings,
                           TSessionRecording recording,
                           std::function<void(const std::string&)> caption,
                           std::function<void(const std::string&)> say)
    : session_(session),
      transport_(transport),
      settings_(settings),
      slots_(session.Form().Game),
      netplay_(slots_, std::move(settings)),
      caption_(std::move(caption)),
      say_(std::move(say)) {
  if (recording.Script || recording.Trace) {
    confirmed_ = std::make_unique<TConfirmedGame>(recording);
    netplay_.OnConfirmed = [this](std::int64_t, const TFrameInput& input) {
      confirmed_->Play(input);
    };
  }
  TForm1& form = session_.Form();
  form.DXTimer.ActiveOnly = false;
  form.SetFrameSource(this);
  PlayFrame(form.Game, false);
}

TNetplayGame::~TNetplayGame() {
  session_.Form().SetFrameSource(nullptr);
  netplay_.Leave();
  Flush();
  // How the link played, once: for the player who wonders, and for the benchmarks.
  if (netplay_.Stats().Frames() > 0) say_(netplay_.Stats().Summary());
}

bool TNetplayGame::Playing() const {
  if (netplay_.State() == ENetplayState::Refused) return false;
  return stopped_ms_ < 0 || session_.Host().Milliseconds() - stopped_ms_ < kDesyncLingerMs;
}

std::optional<TFrameInput> TNetplayGame::PlayFrame(TGame&, bool) {
  const std::int64_t now = session_.Host().Milliseconds();
  for (int taken = 0; taken < kDatagramsPerTick; ++taken) {
    const auto datagram = transport_.Poll();
    if (!datagram) break;
    netplay_.Receive(*datagram, now);
  }
  const std::int64_t frame = netplay_.Rollback().Frame();
  const TFrameInput keys = session_.Form().KeyboardControls();
  netplay_.Tick(now, keys.Player1 | keys.Player2, session_.Application().Active());
  Flush();
  for (const std::string& notice : netplay_.TakeNotices()) say_(notice);
  if (netplay_.State() == ENetplayState::Desync && stopped_ms_ < 0) stopped_ms_ = now;
  Show();
  if (netplay_.Rollback().Frame() == frame) return std::nullopt;
  return netplay_.Rollback().InputFor(frame);
}

void TNetplayGame::Show() {
  if (std::string status = Status(); status != status_) {
    status_ = std::move(status);
    // A problem ends the game, which says it once as it ends.
    if (Problem().empty()) say_(status_);
  }
  // The round trip changes all the time: the caption shows it, standard output does not.
  std::string caption = "TwinFire - ";
  // The host's code stays in sight, for reading it out to whoever is to join.
  if (const std::string& code = settings_.Code; settings_.Role == ERole::Host)
    caption += code.substr(0, 4) + "-" + code.substr(4) + " - ";
  caption += status_;
  const auto round_trip = netplay_.RoundTripMs();
  if (netplay_.State() == ENetplayState::Running && !netplay_.Waiting() && round_trip)
    caption += ", round trip " + std::to_string(*round_trip) + " ms";
  if (caption != shown_caption_) {
    shown_caption_ = caption;
    caption_(caption);
  }
}

void TNetplayGame::Flush() {
  for (const TDatagram& datagram : netplay_.TakeOutgoing()) transport_.Send(datagram);
}

std::string TNetplayGame::Status() const {
  std::string player = settings_.Role == ERole::Host ? "player 1" : "player 2";
  switch (netplay_.State()) {
    case ENetplayState::Handshake:
      return settings_.Role == ERole::Host ? "waiting for the other player to join"
                                           : "joining " + settings_.Host;
    case ENetplayState::Running:
      return netplay_.Waiting() ? player + ", waiting for the other player" : player + ", playing";
    case ENetplayState::Paused: return player + ", paused";
    case ENetplayState::Gone: return player + ", the other player left";
    case ENetplayState::Refused:
    case ENetplayState::Desync: return netplay_.Problem();
  }
  return player;
}
