#include "web_netplay.h"

#include <emscripten.h>

#include <deque>
#include <iostream>
#include <optional>
#include <utility>

#include "netgame/state_hash.h"
#include "netplay/transport.h"
#include "server/wire.h"

namespace {

// Datagrams waiting for the game's next frame. The other side sends one a frame, so a
// few hundred are seconds of them; past that, arrivals are dropped as a full socket's.
constexpr std::size_t kQueuedDatagrams = 512;
// Frames made up at once after the page's clock stalled: enough for a slow display or a
// hiccup, not a burst after a hidden page's throttled timer.
constexpr int kMostFramesACall = 4;
constexpr int kNetplayFps = 60;

// page.js keeps one name for the other side, whichever path its datagrams take, so
// this side sees one peer throughout.
constexpr char kHostPeer[] = "the host";
constexpr char kJoinerPeer[] = "the joiner";

EM_JS(void, PageSendDatagram, (const std::uint8_t* bytes, int size),
      { Module.onDatagram(HEAPU8.slice(bytes, bytes + size)); });
EM_JS(void, PageNetplayStatus, (const char* caption),
      { Module.onNetplayStatus(UTF8ToString(caption)); });

}  // namespace

class TPageTransport : public TTransport {
 public:
  explicit TPageTransport(std::string peer) : peer_(std::move(peer)) {}

  void Send(const TDatagram& datagram) override {
    PageSendDatagram(datagram.Bytes.data(), static_cast<int>(datagram.Bytes.size()));
  }

  std::optional<TDatagram> Poll() override {
    if (queue_.empty()) return std::nullopt;
    TDatagram datagram{peer_, std::move(queue_.front())};
    queue_.pop_front();
    return datagram;
  }

  void Arrived(const std::uint8_t* bytes, std::size_t size) {
    // Nothing longer crosses the relay; the netplay core judges the rest.
    if (size == 0 || size > kMaxRelay || queue_.size() >= kQueuedDatagrams) return;
    queue_.emplace_back(bytes, bytes + size);
  }

 private:
  std::string peer_;
  std::deque<std::vector<std::uint8_t>> queue_;
};

TPageNetplay::TPageNetplay(TSession& session, bool host, const std::string& normal_code,
                           std::ostream& script)
    : session_(session),
      transport_(std::make_unique<TPageTransport>(host ? kJoinerPeer : kHostPeer)),
      pace_(kNetplayFps, kMostFramesACall) {
  TNetplaySettings settings;
  settings.Role = host ? ERole::Host : ERole::Joiner;
  settings.Host = kHostPeer;
  settings.Code = normal_code;
  settings.Game = TWINFIRE_VERSION;
  settings.Fingerprint = DeterminismFingerprint();
  game_ = std::make_unique<TNetplayGame>(
      session, *transport_, std::move(settings), TSessionRecording{&script},
      [](const std::string& caption) { PageNetplayStatus(caption.c_str()); },
      [](const std::string& line) { std::cout << line << std::endl; });
}

TPageNetplay::~TPageNetplay() = default;

bool TPageNetplay::Step(double now_ms) {
  for (int due = pace_.Due(now_ms); due > 0; --due)
    if (!session_.Step() || !game_->Playing()) return false;
  return true;
}

void TPageNetplay::Arrived(const std::uint8_t* bytes, std::size_t size) {
  transport_->Arrived(bytes, size);
}
