/*
 * Drives one side of a paired game. Receive sends clear datagrams to the handshake; sealed ones,
 * once paired and from the paired address, pass through Open and the replay window into TakeInputs
 * and the rollback. Tick runs the handshake until it pairs or fails. After that, each tick checks
 * the silence, settles the rollback, watches the desync check, plays the next frame and sends the
 * unacknowledged local inputs. acknowledged_, the their_ fields and my_halt_ carry what the
 * receiving path learns to the sending path, and outgoing_ gathers every send until the owner
 * takes it.
 */
#include "netplay/netplay.h"

#include <algorithm>

#include "netplay/codec.h"
#include "netplay/keys.h"

namespace {

// The host plays Player1 and the joiner Player2; the rollback writes local controls through this
// member pointer.
TPlaneControls TFrameInput::*LocalPlane(ERole role) {
  return role == ERole::Host ? &TFrameInput::Player1 : &TFrameInput::Player2;
}

}  // namespace

// settings_ is declared before handshake_ and rollback_, so both read the moved-in member, not the
// moved-from argument.
TNetplay::TNetplay(TRollbackGame& game, TNetplaySettings settings)
    : settings_(std::move(settings)),
      handshake_(settings_),
      game_(game),
      rollback_(game, LocalPlane(settings_.Role), settings_.InputDelay) {
  // The lambda keeps `this`, so the rollback calls back into this object.
  rollback_.OnConfirmed = [this](std::int64_t frame, const TFrameInput& input, int slot) {
    Confirmed(frame, input, slot);
  };
}

void TNetplay::Receive(const TDatagram& datagram, std::int64_t now_ms) {
  if (state_ == ENetplayState::Refused || state_ == ENetplayState::Gone || datagram.Bytes.empty())
    return;
  if (IsSealed(static_cast<EMessage>(datagram.Bytes[0]))) {
    // Sealed kinds count only after pairing and from the paired address; the rest are dropped
    // unopened.
    if (handshake_.Done() && datagram.Peer == handshake_.Peer())
      ReceiveSealed(datagram.Bytes, now_ms);
    return;
  }
  const std::optional<TMessage> message = DecodeMessage(datagram.Bytes);
  if (!message) return;
  handshake_.Receive(*message, datagram.Peer, now_ms, outgoing_);
  if (state_ == ENetplayState::Handshake && handshake_.Done()) {
    state_ = ENetplayState::Running;
    // The silence clock starts at pairing; left at 0, the first Tick could find kGoneMs already
    // passed.
    heard_ms_ = now_ms;
  }
}

void TNetplay::ReceiveSealed(std::span<const std::uint8_t> bytes, std::int64_t now_ms) {
  const auto opened = Open(bytes, handshake_.Keys().Receive);
  if (!opened) return;
  stats_.Received(bytes.size());
  const std::optional<TMessage> message = DecodeMessage(*opened);
  if (!message) return;
  const auto* inputs = std::get_if<TInputs>(&*message);
  const auto* bye = std::get_if<TBye>(&*message);
  // Only Inputs and Bye go on, and only with a sequence the replay window accepts.
  if ((!inputs && !bye) || !window_.Take(inputs ? inputs->Sequence : bye->Sequence)) return;
  heard_ms_ = now_ms;
  waiting_ = false;
  if (bye) {
    rollback_.EndRemote();
    state_ = ENetplayState::Gone;
  } else {
    // A late, older packet still gives inputs and acknowledgements, but only the newest says where
    // the other side is.
    TakeInputs(*inputs, inputs->Sequence == window_.Newest(), now_ms);
  }
}

void TNetplay::TakeInputs(const TInputs& inputs, bool newest, std::int64_t now_ms) {
  rollback_.AddRemote(inputs.First, inputs.Controls);
  // Never more than was sent: what is acknowledged is forgotten.
  acknowledged_ =
      std::max(acknowledged_, std::min<std::int64_t>(inputs.Received, rollback_.Local().End()));
  rollback_.Acknowledged(acknowledged_);
  desync_.Theirs(inputs.HashFrames, inputs.Hash);
  round_trip_.Acknowledged(inputs.Received, now_ms);
  if (!newest) return;
  their_frame_ = inputs.Frame;
  their_advantage_ = inputs.Advantage;
  their_pause_ = inputs.Pause;
  their_halt_ = inputs.Halt;
}

void TNetplay::Tick(std::int64_t now_ms, const TPlaneControls& local, bool focused) {
  switch (state_) {
    case ENetplayState::Handshake: TickHandshake(now_ms); return;
    case ENetplayState::Refused: return;
    case ENetplayState::Gone:
      rollback_.Settle();
      if (focused) rollback_.Advance(local);
      return;
    case ENetplayState::Running:
    case ENetplayState::Paused:
    case ENetplayState::Desync: break;
  }
  // Desync skips the silence check: play has stopped, and only hashes are still sent.
  if (state_ != ENetplayState::Desync) {
    const std::int64_t silent = now_ms - heard_ms_;
    waiting_ = silent >= kWaitingMs;
    if (silent >= kGoneMs) {
      rollback_.EndRemote();
      state_ = ENetplayState::Gone;
      waiting_ = false;
      // The second call runs the Gone branch in this same tick, so the local plane keeps playing.
      Tick(now_ms, local, focused);
      return;
    }
  }
  const std::int64_t replayed = rollback_.Replayed();
  rollback_.Settle();
  if (rollback_.Replayed() > replayed && state_ == ENetplayState::Running)
    stats_.Replayed(rollback_.Replayed() - replayed);
  if (const auto frame = desync_.Desync(); frame && state_ != ENetplayState::Desync) {
    state_ = ENetplayState::Desync;
    problem_ = "desync at frame " + std::to_string(*frame);
  }
  // Stopped for good, but the other side may still need this side's hash to see it.
  if (state_ == ENetplayState::Desync) {
    SendInputs(focused, now_ms);
    return;
  }
  PlayNext(now_ms, local, focused);
  SendInputs(focused, now_ms);
}

void TNetplay::TickHandshake(std::int64_t now_ms) {
  if (settings_.Role == ERole::Joiner) {
    // The joiner's clock starts at its first tick; the host has no limit.
    if (!joining_since_ms_) joining_since_ms_ = now_ms;
    if (now_ms - *joining_since_ms_ >= kJoinTimeoutMs) {
      state_ = ENetplayState::Refused;
      problem_ = "no answer from " + settings_.Host + " in " +
                 std::to_string(kJoinTimeoutMs / 1000) + " s";
      return;
    }
  }
  handshake_.Tick(now_ms, outgoing_);
  if (!handshake_.Refused().empty()) {
    state_ = ENetplayState::Refused;
    problem_ = handshake_.Refused();
  }
}

void TNetplay::PlayNext(std::int64_t now_ms, const TPlaneControls& local, bool focused) {
  const std::optional<std::int64_t> halt = Halt(focused);
  const bool halted = halt && rollback_.Frame() >= *halt;
  // Paused once both have said where they stop: until then the other may be further on.
  state_ = halted && their_halt_ > 0 ? ENetplayState::Paused : ENetplayState::Running;
  if (halted) {
    stats_.Paused();
    return;
  }
  const bool wait = time_sync_.Wait(rollback_.Frame() - their_frame_, their_advantage_);
  // No further than a packet's inputs past what the other has acknowledged: the local
  // controls kept wait for it, and a peer that never acknowledges holds no more.
  const bool can = rollback_.CanAdvance() &&
                   rollback_.Local().End() - acknowledged_ < static_cast<std::int64_t>(kMaxInputs);
  if (can && !wait)
    rollback_.Advance(focused ? local : TPlaneControls{});
  else
    ++stalls_;
  stats_.Tick(now_ms, can && !wait, can);
}

void TNetplay::Leave() {
  if (!handshake_.Done() || state_ == ENetplayState::Gone || state_ == ENetplayState::Refused)
    return;
  Send(TBye{++sequence_});
  rollback_.EndRemote();
  state_ = ENetplayState::Gone;
}

std::optional<std::int64_t> TNetplay::Halt(bool focused) {
  if (focused && !their_pause_) {
    my_halt_.reset();
    return std::nullopt;
  }
  // Each stops where it learns of the pause; the later of the two is where both stop.
  if (!my_halt_) my_halt_ = rollback_.Frame();
  // their_halt_ is 1 + their frame, so 0 gives -1 and my_halt_ wins; my_halt_ 500 and their Halt
  // 503 stop both before 502.
  return std::max(*my_halt_, their_halt_ - 1);
}

void TNetplay::SendInputs(bool focused, std::int64_t now_ms) {
  TInputs message;
  message.Sequence = ++sequence_;
  message.Received = static_cast<std::uint32_t>(rollback_.Remote().End());
  message.Frame = static_cast<std::uint32_t>(rollback_.Frame());
  message.Advantage = static_cast<std::int8_t>(
      std::clamp<std::int64_t>(rollback_.Frame() - their_frame_, -127, 127));
  message.Pause = !focused;
  // Plus one, so 0 means no halt.
  message.Halt = my_halt_ ? static_cast<std::uint32_t>(*my_halt_ + 1) : 0;
  const TInputQueue& local = rollback_.Local();
  // From the first unacknowledged input, at most kMaxInputs, which PlayNext's bound keeps enough
  // for all of them.
  const std::int64_t first = std::max(acknowledged_, local.First());
  message.First = static_cast<std::uint32_t>(first);
  const std::int64_t end = std::min<std::int64_t>(local.End(), first + kMaxInputs);
  for (std::int64_t frame = first; frame < end; ++frame)
    message.Controls.push_back(local.At(frame));
  // Matched by round_trip_.Acknowledged with the other's Received in TakeInputs.
  round_trip_.Sent(end, now_ms);
  message.HashFrames = desync_.LatestFrames();
  message.Hash = desync_.LatestHash();
  Send(message);
}

void TNetplay::Send(const TMessage& message) {
  outgoing_.push_back({handshake_.Peer(), Seal(EncodeMessage(message), handshake_.Keys().Send)});
  stats_.Sent(outgoing_.back().Bytes.size());
}

void TNetplay::Confirmed(std::int64_t frame, const TFrameInput& input, int slot) {
  if (OnConfirmed) OnConfirmed(frame, input);
  // Frames arrive in order, so frame + 1 counts the frames both sides agree on.
  confirmed_frames_ = frame + 1;
  if (TDesyncCheck::Compared(frame)) desync_.Confirmed(frame, game_.Checksum(slot));
}
