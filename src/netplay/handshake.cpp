#include "netplay/handshake.h"

#include <limits>
#include <utility>

#include "netplay/codec.h"

namespace {

constexpr std::int64_t kNever = std::numeric_limits<std::int64_t>::min() / 2;

}  // namespace

THandshake::THandshake(const TNetplaySettings& settings)
    : settings_(settings),
      code_key_(CodeKey(settings.Code)),
      nonce_(NewNonce()),
      last_sent_ms_(kNever) {
  if (settings_.Role == ERole::Joiner) {
    peer_ = settings_.Host;
    last_sent_ = EncodeMessage(
        TIntro{EMessage::Hello, kProtocolVersion, settings_.Game, settings_.Fingerprint, nonce_});
  }
}

void THandshake::Receive(const TMessage& message, const std::string& from, std::int64_t now_ms,
                         std::vector<TDatagram>& out) {
  if (settings_.Role == ERole::Host)
    HostReceive(message, from, now_ms, out);
  else if (from == peer_ && !Done() && refused_.empty())
    JoinerReceive(message, out);
}

void THandshake::Tick(std::int64_t now_ms, std::vector<TDatagram>& out) {
  if (settings_.Role != ERole::Joiner || Done() || !refused_.empty()) return;
  if (now_ms - last_sent_ms_ < kResendMs) return;
  out.push_back({peer_, last_sent_});
  last_sent_ms_ = now_ms;
}

std::vector<std::string> THandshake::TakeNotices() { return std::exchange(notices_, {}); }

void THandshake::HostReceive(const TMessage& message, const std::string& from, std::int64_t now_ms,
                             std::vector<TDatagram>& out) {
  const auto* intro = std::get_if<TIntro>(&message);
  const auto* proof = std::get_if<TProof>(&message);
  if (intro && intro->Kind != EMessage::Hello) intro = nullptr;
  if (proof && proof->Kind != EMessage::Proof) proof = nullptr;
  if (Done()) {
    if (from != peer_) {
      if (intro && MayAnswer(now_ms)) out.push_back({from, EncodeMessage(TRefuse{ERefusal::Busy})});
    } else if (proof && IsProof(proof->Mac, code_key_, ERole::Joiner, their_nonce_, nonce_)) {
      out.push_back({from, last_sent_});  // the welcome was lost
    }
    return;
  }
  if (intro) {
    if (!MayAnswer(now_ms)) return;
    // The same hello again: its challenge was lost.
    if (challenged_ && from == peer_ && intro->Nonce == their_nonce_) {
      out.push_back({from, last_sent_});
      return;
    }
    const std::optional<ERefusal> reason = Mismatch(*intro);
    if (reason) notices_.push_back("refused a joiner: " + Why(*reason, intro));
    // A joiner of another protocol may not read a challenge of this one.
    if (reason == ERefusal::Protocol) {
      out.push_back({from, EncodeMessage(TRefuse{*reason})});
      return;
    }
    // Otherwise the challenge tells it what differs; it takes no proof, nor the place
    // of a joiner whose proof is on its way.
    if (reason) {
      out.push_back(
          {from, EncodeMessage(TIntro{EMessage::Challenge, kProtocolVersion, settings_.Game,
                                      settings_.Fingerprint, NewNonce()})});
      return;
    }
    // One joiner at a time: another is busy-refused until the proof is late.
    if (challenged_ && from != peer_ && now_ms - challenged_ms_ < kProofWaitMs) {
      out.push_back({from, EncodeMessage(TRefuse{ERefusal::Busy})});
      return;
    }
    challenged_ = true;
    challenged_ms_ = now_ms;
    peer_ = from;
    their_nonce_ = intro->Nonce;
    nonce_ = NewNonce();
    last_sent_ = EncodeMessage(TIntro{EMessage::Challenge, kProtocolVersion, settings_.Game,
                                      settings_.Fingerprint, nonce_});
    out.push_back({from, last_sent_});
  } else if (proof && challenged_ && from == peer_) {
    // One try a challenge: a guess at the code costs a hello, and hellos are few a second.
    challenged_ = false;
    if (!IsProof(proof->Mac, code_key_, ERole::Joiner, their_nonce_, nonce_)) {
      out.push_back({from, EncodeMessage(TRefuse{ERefusal::Code})});
      notices_.push_back("refused a joiner: " + Why(ERefusal::Code, nullptr));
      return;
    }
    keys_ = SessionKeys(code_key_, ERole::Host, their_nonce_, nonce_);
    last_sent_ = EncodeMessage(
        TProof{EMessage::Welcome, Proof(code_key_, ERole::Host, their_nonce_, nonce_)});
    out.push_back({from, last_sent_});
  }
}

void THandshake::JoinerReceive(const TMessage& message, std::vector<TDatagram>& out) {
  if (const auto* refuse = std::get_if<TRefuse>(&message)) {
    refused_ = Why(refuse->Reason, nullptr);
  } else if (const auto* intro = std::get_if<TIntro>(&message)) {
    if (intro->Kind != EMessage::Challenge || challenged_) return;
    if (const auto reason = Mismatch(*intro)) {
      refused_ = Why(*reason, intro);
      return;
    }
    challenged_ = true;
    their_nonce_ = intro->Nonce;
    last_sent_ = EncodeMessage(
        TProof{EMessage::Proof, Proof(code_key_, ERole::Joiner, nonce_, their_nonce_)});
    out.push_back({peer_, last_sent_});
  } else if (const auto* proof = std::get_if<TProof>(&message)) {
    if (proof->Kind == EMessage::Welcome && challenged_ &&
        IsProof(proof->Mac, code_key_, ERole::Host, nonce_, their_nonce_))
      keys_ = SessionKeys(code_key_, ERole::Joiner, nonce_, their_nonce_);
  }
}

std::optional<ERefusal> THandshake::Mismatch(const TIntro& intro) const {
  if (intro.Protocol != kProtocolVersion) return ERefusal::Protocol;
  if (intro.Game != settings_.Game) return ERefusal::Game;
  if (intro.Fingerprint != settings_.Fingerprint) return ERefusal::Fingerprint;
  return std::nullopt;
}

std::string THandshake::Why(ERefusal reason, const TIntro* theirs) const {
  switch (reason) {
    case ERefusal::Protocol:
      if (!theirs) return "the other side speaks another netplay protocol";
      return "netplay protocol " + std::to_string(kProtocolVersion) + " here, " +
             std::to_string(theirs->Protocol) + " there";
    case ERefusal::Game:
      if (!theirs) return "the other side runs another version of the game";
      return "game version " + settings_.Game + " here, " + theirs->Game + " there";
    case ERefusal::Fingerprint:
      return "the two builds play the game differently (their determinism fingerprints differ)";
    case ERefusal::Code: return "wrong session code";
    case ERefusal::Busy: return "the host is already playing with someone else";
  }
  return "refused";
}

bool THandshake::MayAnswer(std::int64_t now_ms) {
  const std::int64_t second = now_ms / 1000;
  if (second != second_) {
    second_ = second;
    answers_ = 0;
  }
  return answers_++ < kHandshakesPerSecond;
}
