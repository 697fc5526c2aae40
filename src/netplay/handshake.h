#pragma once
// The handshake of two games, in four messages: the joiner says Hello (versions and a
// nonce), the host its Challenge (the same of its own); the joiner sends its Proof of
// the code, the host checks it and answers with its own, the Welcome. Either side
// refuses a peer whose protocol, game version or fingerprint differ, and the host one
// whose proof is wrong. The joiner sends again what got no answer; the host answers at
// most kHandshakesPerSecond Hellos a second, gives each challenge one try, and once
// paired answers any other with Busy.
#include <cstdint>
#include <optional>
#include <string>
#include <vector>

#include "netplay/keys.h"
#include "netplay/messages.h"
#include "netplay/settings.h"
#include "netplay/transport.h"

class THandshake {
 public:
  static constexpr int kHandshakesPerSecond = 5;
  static constexpr std::int64_t kResendMs = 250;
  // How long the host keeps a challenge for its joiner's proof against other joiners.
  static constexpr std::int64_t kProofWaitMs = 1000;

  explicit THandshake(const TNetplaySettings& settings);

  // A message of the handshake from `from`; what it answers goes to `out`.
  void Receive(const TMessage& message, const std::string& from, std::int64_t now_ms,
               std::vector<TDatagram>& out);
  // Sends again what got no answer.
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
  void HostReceive(const TMessage& message, const std::string& from, std::int64_t now_ms,
                   std::vector<TDatagram>& out);
  void JoinerReceive(const TMessage& message, std::vector<TDatagram>& out);
  // Why `intro` cannot play with this side; none when it can.
  std::optional<ERefusal> Mismatch(const TIntro& intro) const;
  std::string Why(ERefusal reason, const TIntro* theirs) const;
  bool MayAnswer(std::int64_t now_ms);

  TNetplaySettings settings_;
  TKey code_key_;
  TNonce nonce_;  // this side's; the host's, of its latest challenge
  TNonce their_nonce_{};
  std::string peer_;                     // the host's: whom its latest challenge went to
  std::vector<std::uint8_t> last_sent_;  // the joiner's: sent again until answered
  std::int64_t last_sent_ms_ = 0;
  bool challenged_ = false;         // the host's: a challenge waits for its proof
  std::int64_t challenged_ms_ = 0;  // the host's: since when
  std::int64_t second_ = -1;
  int answers_ = 0;  // this second
  std::optional<TSessionKeys> keys_;
  std::string refused_;
  std::vector<std::string> notices_;
};
