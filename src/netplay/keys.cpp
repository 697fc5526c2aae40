#include "netplay/keys.h"

#include <sodium.h>

#include <stdexcept>

namespace {

static_assert(crypto_auth_BYTES == std::tuple_size_v<TMac>);
static_assert(crypto_auth_KEYBYTES == std::tuple_size_v<TKey>);
static_assert(crypto_kdf_KEYBYTES == std::tuple_size_v<TKey>);

// Names the use of each key, so that no key of one use serves another.
constexpr std::string_view kCodeContext = "TwinFire netplay session code";
constexpr char kKdfContext[crypto_kdf_CONTEXTBYTES + 1] = "TwinFire";
constexpr std::uint64_t kHostToJoiner = 1, kJoinerToHost = 2;

void StartSodium() {
  if (sodium_init() < 0) throw std::runtime_error("libsodium cannot start");
}

const unsigned char* Bytes(std::string_view text) {
  return reinterpret_cast<const unsigned char*>(text.data());
}

// What a proof is a MAC of: the role, then both nonces.
std::array<std::uint8_t, 1 + 2 * sizeof(TNonce)> ProofInput(ERole role, const TNonce& joiner,
                                                            const TNonce& host) {
  std::array<std::uint8_t, 1 + 2 * sizeof(TNonce)> input{};
  input[0] = static_cast<std::uint8_t>(role);
  std::copy(joiner.begin(), joiner.end(), input.begin() + 1);
  std::copy(host.begin(), host.end(), input.begin() + 1 + joiner.size());
  return input;
}

}  // namespace

TNonce NewNonce() {
  StartSodium();
  TNonce nonce;
  randombytes_buf(nonce.data(), nonce.size());
  return nonce;
}

TKey CodeKey(std::string_view code) {
  StartSodium();
  TKey key;
  crypto_generichash_state state;
  crypto_generichash_init(&state, nullptr, 0, key.size());
  crypto_generichash_update(&state, Bytes(kCodeContext), kCodeContext.size());
  crypto_generichash_update(&state, Bytes(code), code.size());
  crypto_generichash_final(&state, key.data(), key.size());
  return key;
}

TMac Proof(const TKey& code_key, ERole role, const TNonce& joiner, const TNonce& host) {
  const auto input = ProofInput(role, joiner, host);
  TMac mac;
  crypto_auth(mac.data(), input.data(), input.size(), code_key.data());
  return mac;
}

bool IsProof(const TMac& mac, const TKey& code_key, ERole role, const TNonce& joiner,
             const TNonce& host) {
  const auto input = ProofInput(role, joiner, host);
  return crypto_auth_verify(mac.data(), input.data(), input.size(), code_key.data()) == 0;
}

TSessionKeys SessionKeys(const TKey& code_key, ERole role, const TNonce& joiner,
                         const TNonce& host) {
  StartSodium();
  // The session's master key: the code's key over both nonces, new for every session.
  TKey master;
  const auto input = ProofInput(role, joiner, host);
  // Whichever role derives it, the same bytes: the role byte is left out.
  crypto_generichash(master.data(), master.size(), input.data() + 1, input.size() - 1,
                     code_key.data(), code_key.size());
  TKey host_to_joiner, joiner_to_host;
  crypto_kdf_derive_from_key(host_to_joiner.data(), host_to_joiner.size(), kHostToJoiner,
                             kKdfContext, master.data());
  crypto_kdf_derive_from_key(joiner_to_host.data(), joiner_to_host.size(), kJoinerToHost,
                             kKdfContext, master.data());
  sodium_memzero(master.data(), master.size());
  if (role == ERole::Host) return {host_to_joiner, joiner_to_host};
  return {joiner_to_host, host_to_joiner};
}

std::vector<std::uint8_t> Seal(std::vector<std::uint8_t> message, const TKey& key) {
  TMac mac;
  crypto_auth(mac.data(), message.data(), message.size(), key.data());
  message.insert(message.end(), mac.begin(), mac.end());
  return message;
}

std::optional<std::span<const std::uint8_t>> Open(std::span<const std::uint8_t> packet,
                                                  const TKey& key) {
  if (packet.size() < crypto_auth_BYTES) return std::nullopt;
  const auto message = packet.first(packet.size() - crypto_auth_BYTES);
  if (crypto_auth_verify(packet.data() + message.size(), message.data(), message.size(),
                         key.data()) != 0)
    return std::nullopt;
  return message;
}
