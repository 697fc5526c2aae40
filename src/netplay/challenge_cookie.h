#pragma once
// The host's challenges, kept nowhere: a challenge's nonce and key pair are a keyed hash
// of a secret of this host, the time (in periods of kPeriodMs), the joiner's address and
// its Hello, as WireGuard's and DTLS's cookies are. A Hello costs the host no memory and
// holds no place; a Proof that sends the nonce back shows that its sender had the
// challenge at that address, within the last one or two periods.
#include <array>
#include <cstdint>
#include <optional>
#include <span>
#include <string>

#include "netplay/keys.h"

class TChallengeCookie {
 public:
  static constexpr std::int64_t kPeriodMs = 10000;

  struct TChallenge {
    TNonce Nonce{};
    TEphemeral Ephemeral;
  };

  TChallengeCookie();
  ~TChallengeCookie();
  TChallengeCookie(const TChallengeCookie&) = delete;
  TChallengeCookie& operator=(const TChallengeCookie&) = delete;

  // The challenge for `hello` (as encoded) from `from`, now.
  TChallenge For(const std::string& from, std::span<const std::uint8_t> hello,
                 std::int64_t now_ms) const;
  // The challenge whose nonce is `nonce`, if this host gave it to `from` for `hello` in
  // this period or the last.
  std::optional<TChallenge> Find(const TNonce& nonce, const std::string& from,
                                 std::span<const std::uint8_t> hello, std::int64_t now_ms) const;

 private:
  using THash = std::array<std::uint8_t, 64>;  // the nonce, then the key pair's seed
  THash Hash(std::int64_t period, const std::string& from,
             std::span<const std::uint8_t> hello) const;
  static TChallenge FromHash(THash& hash);

  TKey secret_;
};
