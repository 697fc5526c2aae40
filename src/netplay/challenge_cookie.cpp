/*
 * Makes each challenge on demand from a BLAKE2b hash keyed with this host's secret, over the
 * period number, the sender's address and the encoded Hello, so that nothing is kept for each
 * joiner. For hashes the current period. Find hashes the current and the previous period and
 * compares each result with the returned nonce. FromHash splits a hash into the nonce and a seed,
 * rebuilds the key pair from the seed, and wipes both.
 */
#include "netplay/challenge_cookie.h"

#include <sodium.h>

#include <algorithm>
#include <array>

TChallengeCookie::TChallengeCookie() : secret_(NewNonce()) {}

// The secret is wiped before its memory is freed.
TChallengeCookie::~TChallengeCookie() { sodium_memzero(secret_.data(), secret_.size()); }

TChallengeCookie::TChallenge TChallengeCookie::For(const std::string& from,
                                                   std::span<const std::uint8_t> hello,
                                                   std::int64_t now_ms) const {
  // Whole periods only: at now_ms 25000 the period is 2, and it stays 2 up to 29999.
  THash hash = Hash(now_ms / kPeriodMs, from, hello);
  return FromHash(hash);
}

std::optional<TChallengeCookie::TChallenge> TChallengeCookie::Find(
    const TNonce& nonce, const std::string& from, std::span<const std::uint8_t> hello,
    std::int64_t now_ms) const {
  const std::int64_t period = now_ms / kPeriodMs;
  // A challenge given at 19999 ms (period 1) is found at 25000 ms (period 2, through period - 1)
  // but not at 30000 ms (period 3): it lives from 10 to 20 seconds.
  for (const std::int64_t when : {period, period - 1}) {
    THash hash = Hash(when, from, hello);
    // Compares in constant time, and only over the nonce's length of the hash.
    if (sodium_memcmp(hash.data(), nonce.data(), nonce.size()) == 0) return FromHash(hash);
  }
  return std::nullopt;
}

TChallengeCookie::THash TChallengeCookie::Hash(std::int64_t period, const std::string& from,
                                               std::span<const std::uint8_t> hello) const {
  // Each length before its bytes, so that no two inputs read the same.
  std::array<std::uint8_t, 16> header{};
  const std::uint64_t sizes[2] = {static_cast<std::uint64_t>(period), from.size()};
  for (std::size_t i = 0; i < header.size(); ++i)
    header[i] = static_cast<std::uint8_t>(sizes[i / 8] >> (8 * (i % 8)));
  THash hash;
  crypto_generichash_state state;
  crypto_generichash_init(&state, secret_.data(), secret_.size(), hash.size());
  crypto_generichash_update(&state, header.data(), header.size());
  crypto_generichash_update(&state, reinterpret_cast<const unsigned char*>(from.data()),
                            from.size());
  crypto_generichash_update(&state, hello.data(), hello.size());
  crypto_generichash_final(&state, hash.data(), hash.size());
  return hash;
}

TChallengeCookie::TChallenge TChallengeCookie::FromHash(THash& hash) {
  TChallenge challenge;
  TKey seed;
  // The first Nonce.size() bytes are the nonce and the next seed.size() bytes the key pair's seed.
  std::copy_n(hash.begin(), challenge.Nonce.size(), challenge.Nonce.begin());
  std::copy_n(hash.begin() + challenge.Nonce.size(), seed.size(), seed.begin());
  challenge.Ephemeral = SeededEphemeral(seed);
  // Takes the hash by reference so that the caller's copy is wiped too.
  sodium_memzero(hash.data(), hash.size());
  sodium_memzero(seed.data(), seed.size());
  return challenge;
}
