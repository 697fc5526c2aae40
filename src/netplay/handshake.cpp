/*
 * Runs the netplay handshake for either role, appending every datagram to send to `out`. A joiner
 * sends a Hello with its nonce and ephemeral key; it answers a matching Challenge with a Proof
 * whose MAC comes from keys derived from the session code, both nonces, both ephemeral keys and
 * the Hello and Challenge bytes; and it is done when a Welcome's MAC checks. A host answers Hellos
 * from cookies without keeping state, rebuilds the challenge a Proof answers, and on success fixes
 * its peer and session keys. Refusals become the joiner's hint and the host's limited notices.
 */
#include "netplay/handshake.h"

#include <limits>
#include <utility>

#include "netplay/codec.h"

namespace {

// Half of the minimum, so that now_ms - kNever cannot overflow and the first Tick sends at once.
constexpr std::int64_t kNever = std::numeric_limits<std::int64_t>::min() / 2;

}  // namespace

THandshake::THandshake(const TNetplaySettings& settings)
    : settings_(settings), last_sent_ms_(kNever) {
  // A host has no peer until a proof checks.
  if (settings_.Role == ERole::Joiner) {
    peer_ = settings_.Host;
    nonce_ = NewNonce();
    ephemeral_ = NewEphemeral();
    hello_ = EncodeMessage(Intro(EMessage::Hello, nonce_, ephemeral_.Public));
    last_sent_ = hello_;
  }
}

void THandshake::Receive(const TMessage& message, const std::string& from, std::int64_t now_ms,
                         std::vector<TDatagram>& out) {
  const auto* intro = std::get_if<TIntro>(&message);
  if (settings_.Role == ERole::Host) {
    // The host takes Hellos and Proofs from any address and ignores every other message.
    if (intro && intro->Kind == EMessage::Hello) HostHello(*intro, from, now_ms, out);
    if (const auto* proof = std::get_if<TProof>(&message)) HostProof(*proof, from, now_ms, out);
    return;
  }
  // The joiner heeds only its host, and nothing once done or refused.
  if (from != peer_ || Done() || !refused_.empty()) return;
  if (const auto* refuse = std::get_if<TRefuse>(&message)) {
    // Only a hint: Tick makes it final after kRefusalGraceMs, and only while the handshake is not
    // Done.
    Hint(Why(refuse->Reason, nullptr), now_ms);
  } else if (intro && intro->Kind == EMessage::Challenge) {
    JoinerChallenge(*intro, now_ms, out);
  } else if (const auto* welcome = std::get_if<TWelcome>(&message)) {
    // The Welcome must carry the host's MAC under the current attempt's keys.
    if (attempt_ && IsProof(welcome->Mac, attempt_->Keys, ERole::Host))
      keys_ = attempt_->Keys.Session;
  }
}

void THandshake::Tick(std::int64_t now_ms, std::vector<TDatagram>& out) {
  if (settings_.Role != ERole::Joiner || Done() || !refused_.empty()) return;
  if (!hint_.empty() && now_ms - hint_ms_ >= kRefusalGraceMs) {
    refused_ = hint_;
    return;
  }
  // Every kResendMs the last message goes out again: the Hello, or the latest Proof.
  if (now_ms - last_sent_ms_ < kResendMs) return;
  out.push_back({peer_, last_sent_});
  last_sent_ms_ = now_ms;
  // A proof unanswered for long: the proof still, in case only the Welcome was lost, and
  // a Hello again, in case the host started again or its challenge grew old.
  if (attempt_ && now_ms - attempt_->SinceMs >= kRetryMs && now_ms - hello_again_ms_ >= kRetryMs) {
    out.push_back({peer_, hello_});
    hello_again_ms_ = now_ms;
  }
}

std::vector<std::string> THandshake::TakeNotices() { return std::exchange(notices_, {}); }

void THandshake::HostHello(const TIntro& hello, const std::string& from, std::int64_t now_ms,
                           std::vector<TDatagram>& out) {
  // Too many answers to one address in a short time and the Hello gets none.
  if (!answers_.Allow(from, now_ms)) return;
  if (Done()) {
    // Only another address hears Busy; the peer's late Hellos get nothing.
    if (from != peer_) out.push_back({from, EncodeMessage(TRefuse{ERefusal::Busy})});
    return;
  }
  const std::optional<ERefusal> reason = Mismatch(hello);
  // A joiner of another protocol may not read a challenge of this one. Otherwise the
  // challenge tells it what differs, and it sends no proof.
  if (reason) Refuse(*reason, &hello, from, reason == ERefusal::Protocol, now_ms, out);
  if (reason == ERefusal::Protocol) return;
  // Nothing is kept: the Hello's bytes go into the cookie, and HostProof rebuilds them from the
  // proof.
  const auto challenge = cookie_.For(from, EncodeMessage(hello), now_ms);
  out.push_back({from, EncodeMessage(Intro(EMessage::Challenge, challenge.Nonce,
                                           challenge.Ephemeral.Public))});
}

void THandshake::HostProof(const TProof& proof, const std::string& from, std::int64_t now_ms,
                           std::vector<TDatagram>& out) {
  const std::vector<std::uint8_t> bytes = EncodeMessage(proof);
  if (Done()) {
    // A repeat of the accepted proof from the peer gets the Welcome again.
    if (from == peer_ && bytes == accepted_) out.push_back({from, last_sent_});  // Welcome lost
    return;
  }
  // The same failing proof from the same address is refused again without deriving keys, still
  // under the answer limit.
  if (from == failed_from_ && bytes == failed_) {
    if (answers_.Allow(from, now_ms)) out.push_back({from, EncodeMessage(TRefuse{ERefusal::Code})});
    return;
  }
  // The Hello it answers, as this host's versions are the joiner's once it sends a proof.
  const auto hello = EncodeMessage(Intro(EMessage::Hello, proof.Joiner, proof.JoinerKey));
  // Only a challenge of this period or the last, to this very address, is found.
  const auto challenge = cookie_.Find(proof.Host, from, hello, now_ms);
  // Not a challenge of this host's to that address; or too many derivations asked for.
  if (!challenge || !derivations_.Allow(from, now_ms)) return;
  const auto transcript = Transcript(
      hello,
      EncodeMessage(Intro(EMessage::Challenge, challenge->Nonce, challenge->Ephemeral.Public)));
  // The code's key is bound to both nonces, so it differs for each challenge.
  const auto keys = HandshakeKeys(CodeKey(settings_.Code, proof.Joiner, proof.Host), ERole::Host,
                                  challenge->Ephemeral, proof.JoinerKey, transcript);
  if (!keys || !IsProof(proof.Mac, *keys, ERole::Joiner)) {
    // Kept so that repeats of this proof are refused cheaply.
    failed_ = bytes;
    failed_from_ = from;
    Refuse(ERefusal::Code, nullptr, from, true, now_ms, out);
    return;
  }
  // From here Done holds, and only `from` is the peer.
  keys_ = keys->Session;
  peer_ = from;
  accepted_ = bytes;
  last_sent_ = EncodeMessage(TWelcome{Proof(*keys, ERole::Host)});
  out.push_back({from, last_sent_});
}

void THandshake::JoinerChallenge(const TIntro& challenge, std::int64_t now_ms,
                                 std::vector<TDatagram>& out) {
  if (const auto reason = Mismatch(challenge)) {
    Hint(Why(*reason, &challenge), now_ms);
    return;
  }
  // One challenge at a time: another only once this one's proof has gone unanswered.
  if (attempt_ && (attempt_->Host == challenge.Nonce || now_ms - attempt_->SinceMs < kRetryMs))
    return;
  // Mismatch has passed, so the challenge encodes again to the bytes the host put in its
  // transcript.
  const auto keys =
      HandshakeKeys(CodeKey(settings_.Code, nonce_, challenge.Nonce), ERole::Joiner, ephemeral_,
                    challenge.Public, Transcript(hello_, EncodeMessage(challenge)));
  if (!keys) return;  // no host's key
  attempt_ = TAttempt{challenge.Nonce, *keys,
                      EncodeMessage(TProof{nonce_, ephemeral_.Public, challenge.Nonce,
                                           Proof(*keys, ERole::Joiner)}),
                      now_ms};
  // The proof is what Tick resends from now on.
  last_sent_ = attempt_->Proof;
  out.push_back({peer_, last_sent_});
  last_sent_ms_ = now_ms;
}

TIntro THandshake::Intro(EMessage kind, const TNonce& nonce, const TPublicKey& key) const {
  // Every intro carries this side's own versions.
  return TIntro{kind, kProtocolVersion, settings_.Game, settings_.Fingerprint, nonce, key};
}

std::optional<ERefusal> THandshake::Mismatch(const TIntro& intro) const {
  // The first difference wins: protocol, then game version, then fingerprint.
  if (intro.Protocol != kProtocolVersion) return ERefusal::Protocol;
  if (intro.Game != settings_.Game) return ERefusal::Game;
  if (intro.Fingerprint != settings_.Fingerprint) return ERefusal::Fingerprint;
  return std::nullopt;
}

std::string THandshake::Why(ERefusal reason, const TIntro* theirs) const {
  switch (reason) {
    case ERefusal::Protocol:
      // Without the other side's intro (from a Refuse) only a general text.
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
  // For a reason outside the enumeration.
  return "refused";
}

void THandshake::Refuse(ERefusal reason, const TIntro* theirs, const std::string& from, bool answer,
                        std::int64_t now_ms, std::vector<TDatagram>& out) {
  // For a Hello that differs in game or fingerprint the caller passes false, since the challenge
  // tells the joiner what differs.
  if (answer) out.push_back({from, EncodeMessage(TRefuse{reason})});
  // A joiner asks again until it gives up: one line for it, not one each time; and a
  // few lines a second at most, whoever asks.
  const std::string line = "refused a joiner: " + Why(reason, theirs);
  // std::exchange returns the previous line: ten Hellos with the wrong game version give one
  // notice, and notices_limit_ caps the rest.
  if (std::exchange(last_notice_, line) != line && notices_limit_.Allow(from, now_ms))
    notices_.push_back(line);
}

void THandshake::Hint(std::string why, std::int64_t now_ms) {
  // The clock starts at the first hint: later hints change the text but not when the grace ends.
  if (hint_.empty()) hint_ms_ = now_ms;
  hint_ = std::move(why);
}
