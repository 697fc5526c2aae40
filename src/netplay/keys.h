#pragma once
// The keys of a session, all of them libsodium's. Each handshake makes a fresh X25519
// key pair on either side (crypto_kx): the session's keys need their secrets, which
// never leave the two games. The session code becomes a key by Argon2id (crypto_pwhash),
// salted by both nonces, so that every guess at a code costs that much again; that key
// and the transcript of the handshake (versions, nonces, public keys) key the proofs and
// the session's keys.
#include <array>
#include <cstdint>
#include <optional>
#include <span>
#include <string_view>
#include <vector>

#include "netplay/messages.h"

using TKey = std::array<std::uint8_t, 32>;

enum class ERole : std::uint8_t { Host, Joiner };

// The cost of one Argon2id derivation: about 0.1 s of one core natively, a few tenths
// in the page. Both ends must use the same.
constexpr unsigned long long kCodeOps = 2;
constexpr std::size_t kCodeMemory = std::size_t{32} << 20;

// A fresh random nonce.
TNonce NewNonce();
// The key pair of one handshake: fresh, or from a seed (the host's, which keeps none).
struct TEphemeral {
  TPublicKey Public{};
  TKey Secret{};
};
TEphemeral NewEphemeral();
TEphemeral SeededEphemeral(const TKey& seed);
// The key of a normalised session code (NormalSessionCode) for one session: Argon2id
// of the code, salted by both nonces.
TKey CodeKey(std::string_view code, const TNonce& joiner, const TNonce& host);
// BLAKE2b of the handshake's Hello and Challenge as they were encoded.
TDigest Transcript(std::span<const std::uint8_t> hello, std::span<const std::uint8_t> challenge);

// What the code's key, the two key pairs and the transcript give one side: the key of
// the proofs, and the keys `role` seals its packets with and opens the other's with.
struct TSessionKeys {
  TKey Send{}, Receive{};
};
struct THandshakeKeys {
  TKey Proof{};
  TSessionKeys Session;
};
// None when the other's public key is no key (a point of small order).
std::optional<THandshakeKeys> HandshakeKeys(const TKey& code_key, ERole role,
                                            const TEphemeral& mine, const TPublicKey& theirs,
                                            const TDigest& transcript);

// The proof that `role` knows the code behind `keys`; the two roles' proofs differ, so
// that neither can be sent back as the other's.
TMac Proof(const THandshakeKeys& keys, ERole role);
// Whether `mac` is `role`'s proof (in constant time).
bool IsProof(const TMac& mac, const THandshakeKeys& keys, ERole role);

// `message` with its MAC under `key` after it.
std::vector<std::uint8_t> Seal(std::vector<std::uint8_t> message, const TKey& key);
// The message of a sealed packet; none when the MAC is not right.
std::optional<std::span<const std::uint8_t>> Open(std::span<const std::uint8_t> packet,
                                                  const TKey& key);
