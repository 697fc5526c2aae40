// libFuzzer: a host paired in process with a joiner that knows the code, fed what the
// input says, one step after another: datagrams as they come, from the joiner or from a
// stranger, to the paired host and to one still waiting; any bytes sealed with the
// joiner's key, so that the decoder behind the MAC is reached; inputs well-formed enough
// to be taken, so that the replay window, the rollback, time sync, pauses, the desync
// check and Bye are; and the host's ticks with its own controls. Whatever comes, a
// decoded message encodes back to its bytes, everything the host sends is one
// well-formed message (sealed, once paired) and its queues of controls keep their bounds.
#include <algorithm>
#include <array>
#include <cstdint>
#include <cstdlib>
#include <memory>
#include <span>
#include <vector>

#include "netplay/codec.h"
#include "netplay/raw_joiner.h"
#include "netplay/rollback_game.h"

namespace {

// A game of nothing but a frame count: netplay's side of it is all that is fuzzed, and a
// step of the real game would cost more than the packet it follows.
class TCountingGame : public TRollbackGame {
 public:
  void Save(int slot) override { slots_.at(static_cast<std::size_t>(slot)) = frames_; }
  void Restore(int slot) override { frames_ = slots_.at(static_cast<std::size_t>(slot)); }
  void Advance(const TFrameInput&) override { ++frames_; }
  std::uint64_t Checksum(int slot) const override {
    return slots_.at(static_cast<std::size_t>(slot));
  }

 private:
  std::uint64_t frames_ = 0;
  std::array<std::uint64_t, TRollback::kSlots> slots_{};
};

TNetplaySettings Settings(ERole role) {
  TNetplaySettings settings;
  settings.Role = role;
  settings.Host = "host";
  settings.Code = "K7QM3XPH";
  settings.Game = "1.0.0";
  return settings;
}

// The fuzzer's bytes, read as they are asked for: zeros once they run out.
class TBytes {
 public:
  explicit TBytes(std::span<const std::uint8_t> bytes) : bytes_(bytes) {}
  bool Empty() const { return bytes_.empty(); }
  std::uint8_t Byte() {
    const auto taken = Take(1);
    return taken.empty() ? 0 : taken[0];
  }
  std::vector<std::uint8_t> Take(std::size_t size) {
    size = std::min(size, bytes_.size());
    std::vector<std::uint8_t> taken(bytes_.begin(), bytes_.begin() + size);
    bytes_ = bytes_.subspan(size);
    return taken;
  }

 private:
  std::span<const std::uint8_t> bytes_;
};

struct TPairedHost {
  TPairedHost() { paired = joiner.Pair(host, 0); }
  TCountingGame game;
  TNetplay host{game, Settings(ERole::Host)};
  TRawJoiner joiner{Settings(ERole::Joiner), "joiner"};
  bool paired = false;
  std::int64_t now_ms = THandshake::kResendMs * 8;
  std::uint32_t sequence = 0;
  // The host's latest state hash, which the joiner may send back as its own.
  std::uint32_t hash_frames = 0;
  std::uint64_t hash = 0;
};

struct TWaiting {
  TCountingGame game;
  TNetplay host{game, Settings(ERole::Host)};
};

void CheckDecoding(std::span<const std::uint8_t> bytes) {
  const auto message = DecodeMessage(bytes);
  if (message && EncodeMessage(*message) != std::vector<std::uint8_t>(bytes.begin(), bytes.end()))
    std::abort();
}

TPlaneControls ControlsOf(std::uint8_t bits) {
  return {(bits & 1) != 0, (bits & 2) != 0, (bits & 4) != 0, (bits & 8) != 0, (bits & 16) != 0};
}

// Inputs near where the two are: their frames, sequence numbers and acknowledgement a
// little off either way, the hash the host's own or another.
TInputs NearInputs(TPairedHost& s, TBytes& in) {
  const TRollback& rollback = s.host.Rollback();
  TInputs inputs;
  // Two back: the newest again; fewer, an older one; more, a new one.
  inputs.Sequence = s.sequence + in.Byte() % 8;
  inputs.Sequence -= std::min<std::uint32_t>(inputs.Sequence, 2);
  s.sequence = std::max(s.sequence, inputs.Sequence);
  const auto near = [&in](std::int64_t frame) {
    return static_cast<std::uint32_t>(std::max<std::int64_t>(0, frame + std::int8_t(in.Byte())));
  };
  inputs.First = near(rollback.Remote().End());
  inputs.Received = near(rollback.Local().End());
  inputs.Frame = near(rollback.Frame());
  inputs.Advantage = static_cast<std::int8_t>(in.Byte());
  const std::uint8_t flags = in.Byte();
  inputs.Pause = (flags & 1) != 0;
  inputs.Halt = flags & 2 ? near(rollback.Frame() + 1) : 0;
  for (const std::uint8_t bits : in.Take(in.Byte() % (kMaxInputs + 1)))
    inputs.Controls.push_back(ControlsOf(bits));
  // Mostly no hash or the host's own: a desync ends the session, and a new one costs two
  // derivations of the code's key.
  if (flags & 4) {
    inputs.HashFrames = s.hash_frames;
    inputs.Hash = s.hash;
  } else if (flags & 8 && flags & 16) {
    inputs.HashFrames = near(rollback.Confirmed()) / 30 * 30;
    inputs.Hash = in.Byte();
  }
  return inputs;
}

// Everything the host sends is one well-formed message, sealed once it is paired.
void CheckOutgoing(TPairedHost& s, TWaiting& waiting) {
  waiting.host.TakeNotices();
  s.host.TakeNotices();
  for (const TDatagram& datagram : waiting.host.TakeOutgoing())
    if (!DecodeMessage(datagram.Bytes)) std::abort();
  for (const TDatagram& datagram : s.host.TakeOutgoing()) {
    if (datagram.Peer != s.joiner.Address()) {
      if (!DecodeMessage(datagram.Bytes)) std::abort();
      continue;
    }
    const auto opened = s.joiner.Opened(datagram);
    const auto message = opened ? DecodeMessage(*opened) : std::nullopt;
    if (!message) std::abort();
    if (const auto* inputs = std::get_if<TInputs>(&*message)) {
      s.hash_frames = inputs->HashFrames;
      s.hash = inputs->Hash;
    }
  }
}

void CheckBounds(const TRollback& rollback) {
  const std::int64_t bound = TRollback::kMaxRemoteAhead + TRollback::kMaxPrediction + 2;
  if (rollback.Remote().End() - rollback.Remote().First() > bound ||
      rollback.Local().End() - rollback.Local().First() > bound)
    std::abort();
}

void Step(TPairedHost& s, TWaiting& waiting, TBytes& in) {
  const std::uint8_t op = in.Byte();
  switch (op % 4) {
    case 0: {
      const std::vector<std::uint8_t> bytes = in.Take(in.Byte() + (op & 8 ? 256u : 0u));
      CheckDecoding(bytes);
      const std::string from = op & 4 ? s.joiner.Address() : "stranger";
      s.host.Receive({from, bytes}, s.now_ms);
      waiting.host.Receive({from, bytes}, s.now_ms);
      break;
    }
    case 1: s.host.Receive(s.joiner.Sealed(in.Take(in.Byte())), s.now_ms); break;
    case 2: s.host.Receive(s.joiner.Sealed(EncodeMessage(NearInputs(s, in))), s.now_ms); break;
    case 3:
      s.now_ms += 1 + (op >> 2) % 32 * 2;
      s.host.Tick(s.now_ms, ControlsOf(in.Byte()), (op & 0x80) == 0);
      waiting.host.Tick(s.now_ms, {}, true);
      break;
  }
  CheckOutgoing(s, waiting);
  CheckBounds(s.host.Rollback());
}

}  // namespace

extern "C" int LLVMFuzzerTestOneInput(const std::uint8_t* data, std::size_t size) {
  // A pairing costs two derivations of the code's key: a session lasts until it ends.
  static std::unique_ptr<TPairedHost> session;
  static TWaiting waiting;
  const ENetplayState state = session ? session->host.State() : ENetplayState::Gone;
  if (state != ENetplayState::Running && state != ENetplayState::Paused) {
    session = std::make_unique<TPairedHost>();
    if (!session->paired) std::abort();
  }
  TBytes in({data, size});
  while (!in.Empty()) Step(*session, waiting, in);
  return 0;
}
