#pragma once
// The handshake of two games, in four messages. The joiner says Hello (versions, a
// nonce and an ephemeral public key), the host answers with its Challenge (the same of
// its own), which it keeps nowhere (TChallengeCookie); the joiner sends its Proof of the
// code with what the host needs to find its challenge again, the host checks it and
// answers with its own proof, the Welcome. Both proofs and the session's keys need the
// code (through Argon2id), the transcript and the ephemeral secrets (netplay/keys.h).
//
// Nobody can hold the host: a Hello costs it no place, each address gets its share of
// answers and of derivations (TRateLimit), and the first joiner to prove the code pairs.
// A Refuse proves nothing (a stranger may send one), so a joiner takes none at once: it
// keeps asking, and gives up with what it was told only when kRefusalGraceMs passes
// with no Welcome.
#include <cstdint>
#include <optional>
#include <string>
#include <vector>

#include "netplay/challenge_cookie.h"
#include "netplay/keys.h"
#include "netplay/messages.h"
#include "netplay/rate_limit.h"
#include "netplay/settings.h"
#include "netplay/transport.h"

class THandshake {
 public:
  static constexpr std::int64_t kResendMs = 250;
  // A joiner whose proof got no Welcome for this long says Hello again beside it: the
  // host may have started again, or its challenge grown old.
  static constexpr std::int64_t kRetryMs = 2000;
  static constexpr std::int64_t kRefusalGraceMs = 3000;
  // The host's answers to Hellos (challenges or refusals), and its derivations of the
  // code's key for proofs: a second each, for each address and for all.
  static constexpr int kAnswersPerSender = 8, kAnswersInAll = 200;
  static constexpr int kDerivationsPerSender = 2, kDerivationsInAll = 4;

  explicit THandshake(const TNetplaySettings& settings);

  // A message of the handshake from `from`; what it answers goes to `out`.
  void Receive(const TMessage& message, const std::string& from, std::int64_t now_ms,
               std::vector<TDatagram>& out);
  // Sends again what got no answer; a joiner told no for long enough gives up.
  void Tick(std::int64_t now_ms, std::vector<TDatagram>& out);

  // Paired: the keys of the session and the other side's address.
  bool Done() const { return keys_.has_value(); }
  const TSessionKeys& Keys() const { return *keys_; }
  const std::string& Peer() const { return peer_; }
  // The joiner's: why the host refused, or why it refused the host; empty while neither.
  const std::string& Refused() const { return refused_; }
  // The host's: lines about joiners it refused, taken once.
  std::vector<std::string> TakeNotices();

 private:
  // The joiner's proof of one challenge, waiting for its Welcome.
  struct TAttempt {
    TNonce Host{};
    THandshakeKeys Keys;
    std::vector<std::uint8_t> Proof;
    std::int64_t SinceMs = 0;
  };

  void HostHello(const TIntro& hello, const std::string& from, std::int64_t now_ms,
                 std::vector<TDatagram>& out);
  void HostProof(const TProof& proof, const std::string& from, std::int64_t now_ms,
                 std::vector<TDatagram>& out);
  void JoinerChallenge(const TIntro& challenge, std::int64_t now_ms, std::vector<TDatagram>& out);
  TIntro Intro(EMessage kind, const TNonce& nonce, const TPublicKey& key) const;
  // Why `intro` cannot play with this side; none when it can.
  std::optional<ERefusal> Mismatch(const TIntro& intro) const;
  std::string Why(ERefusal reason, const TIntro* theirs) const;
  // Refuses `from` (with a Refuse if `answer`), and says so in a notice.
  void Refuse(ERefusal reason, const TIntro* theirs, const std::string& from, bool answer,
              std::int64_t now_ms, std::vector<TDatagram>& out);
  void Hint(std::string why, std::int64_t now_ms);

  TNetplaySettings settings_;
  TChallengeCookie cookie_;  // the host's
  TRateLimit answers_{kAnswersPerSender, kAnswersInAll};
  TRateLimit derivations_{kDerivationsPerSender, kDerivationsInAll};
  TRateLimit notices_limit_{1, 4};
  std::vector<std::uint8_t> failed_;  // the host's: the latest wrong proof, not checked twice
  std::string failed_from_;
  std::vector<std::uint8_t> accepted_;  // the host's: the proof it paired with
  TNonce nonce_{};                      // the joiner's
  TEphemeral ephemeral_;                // the joiner's
  std::vector<std::uint8_t> hello_;     // the joiner's, as sent
  std::optional<TAttempt> attempt_;
  std::string peer_;                     // the joiner's host, or the host's joiner once paired
  std::vector<std::uint8_t> last_sent_;  // sent again until answered
  std::int64_t last_sent_ms_;
  std::int64_t hello_again_ms_ = 0;  // the joiner's, beside its proof
  std::string hint_;                 // the joiner's: the latest refusal, unproved
  std::int64_t hint_ms_ = 0;
  std::optional<TSessionKeys> keys_;
  std::string refused_;
  std::vector<std::string> notices_;
  std::string last_notice_;
};
