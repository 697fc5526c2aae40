#pragma once
// The cryptography of a netplay session, all of it libsodium's: the key both games
// derive from the session code (the code itself never travels), the proofs that each
// knows it, the keys of the session's two directions, and the MAC of every packet.
#include <array>
#include <cstdint>
#include <optional>
#include <span>
#include <string_view>
#include <vector>

#include "netplay/messages.h"

using TKey = std::array<std::uint8_t, 32>;

enum class ERole : std::uint8_t { Host, Joiner };

// A fresh random nonce.
TNonce NewNonce();
// The key of a normalised session code (NormalSessionCode).
TKey CodeKey(std::string_view code);
// The proof that `role` knows the code behind `code_key`, bound to both nonces; the
// two roles' proofs differ, so that neither can be sent back as the other's.
TMac Proof(const TKey& code_key, ERole role, const TNonce& joiner, const TNonce& host);
// Whether `mac` is `role`'s proof (in constant time).
bool IsProof(const TMac& mac, const TKey& code_key, ERole role, const TNonce& joiner,
             const TNonce& host);

// The keys `role` seals its packets with and opens the other's with.
struct TSessionKeys {
  TKey Send{}, Receive{};
};
TSessionKeys SessionKeys(const TKey& code_key, ERole role, const TNonce& joiner,
                         const TNonce& host);

// `message` with its MAC under `key` after it.
std::vector<std::uint8_t> Seal(std::vector<std::uint8_t> message, const TKey& key);
// The message of a sealed packet; none when the MAC is not right.
std::optional<std::span<const std::uint8_t>> Open(std::span<const std::uint8_t> packet,
                                                  const TKey& key);
