/*
 * Wraps libsodium for the handshake and the session: random nonces and X25519 key pairs, the
 * Argon2id key of the code salted by both nonces, and a BLAKE2b transcript of Hello and Challenge.
 * From these a keyed master hash derives one proof key and one key for each direction. Proofs are
 * MACs of the role byte under the proof key, and Seal and Open put and check a MAC after each
 * later message. Each function that draws randomness or hashes starts libsodium first, which
 * libsodium allows any number of times.
 */
#include "netplay/keys.h"

#include <sodium.h>

#include <stdexcept>

namespace {

// These tie the fixed arrays to libsodium's sizes, so each call below reads or writes exactly an
// array's bytes; a change on either side stops the build.
static_assert(crypto_auth_BYTES == std::tuple_size_v<TMac>);
static_assert(crypto_auth_KEYBYTES == std::tuple_size_v<TKey>);
static_assert(crypto_kdf_KEYBYTES == std::tuple_size_v<TKey>);
static_assert(crypto_kx_PUBLICKEYBYTES == std::tuple_size_v<TPublicKey>);
static_assert(crypto_kx_SECRETKEYBYTES == std::tuple_size_v<TKey>);
static_assert(crypto_kx_SEEDBYTES == std::tuple_size_v<TKey>);
static_assert(crypto_kx_SESSIONKEYBYTES == std::tuple_size_v<TKey>);

// Names the use of each key, so that no key of one use serves another.
constexpr std::string_view kSaltContext = "TwinFire code salt v2";
constexpr std::string_view kTranscriptContext = "TwinFire handshake v2";
// Sized to libsodium's KDF context length plus the terminator; the three ids below pick distinct
// subkeys of one master.
constexpr char kKdfContext[crypto_kdf_CONTEXTBYTES + 1] = "TwinFire";
constexpr std::uint64_t kHostToJoiner = 1, kJoinerToHost = 2, kProofKey = 3;

void StartSodium() {
  // sodium_init returns 1 when libsodium has already started, so only a real failure, below zero,
  // throws.
  if (sodium_init() < 0) throw std::runtime_error("libsodium cannot start");
}

const unsigned char* Bytes(std::string_view text) {
  return reinterpret_cast<const unsigned char*>(text.data());
}

void Update(crypto_generichash_state& state, std::span<const std::uint8_t> bytes) {
  crypto_generichash_update(&state, bytes.data(), bytes.size());
}

TKey Derive(const TKey& master, std::uint64_t id) {
  TKey key;
  crypto_kdf_derive_from_key(key.data(), key.size(), id, kKdfContext, master.data());
  return key;
}

}  // namespace

TNonce NewNonce() {
  StartSodium();
  TNonce nonce;
  randombytes_buf(nonce.data(), nonce.size());
  return nonce;
}

TEphemeral NewEphemeral() {
  StartSodium();
  TEphemeral pair;
  crypto_kx_keypair(pair.Public.data(), pair.Secret.data());
  return pair;
}

TEphemeral SeededEphemeral(const TKey& seed) {
  StartSodium();
  TEphemeral pair;
  crypto_kx_seed_keypair(pair.Public.data(), pair.Secret.data(), seed.data());
  return pair;
}

TKey CodeKey(std::string_view code, const TNonce& joiner, const TNonce& host) {
  StartSodium();
  // The 16-byte salt hashes the context, then the joiner's nonce, then the host's: both ends must
  // keep this order to reach one key, and fresh nonces make every guess cost the full derivation
  // again.
  std::array<std::uint8_t, crypto_pwhash_SALTBYTES> salt;
  crypto_generichash_state state;
  crypto_generichash_init(&state, nullptr, 0, salt.size());
  crypto_generichash_update(&state, Bytes(kSaltContext), kSaltContext.size());
  Update(state, joiner);
  Update(state, host);
  crypto_generichash_final(&state, salt.data(), salt.size());
  TKey key;
  // A nonzero return throws, so no side goes on with a key the other cannot have.
  if (crypto_pwhash(key.data(), key.size(), code.data(), code.size(), salt.data(), kCodeOps,
                    kCodeMemory, crypto_pwhash_ALG_ARGON2ID13) != 0)
    throw std::runtime_error("out of memory for the session code's key");
  return key;
}

TDigest Transcript(std::span<const std::uint8_t> hello, std::span<const std::uint8_t> challenge) {
  StartSodium();
  TDigest digest;
  crypto_generichash_state state;
  crypto_generichash_init(&state, nullptr, 0, digest.size());
  crypto_generichash_update(&state, Bytes(kTranscriptContext), kTranscriptContext.size());
  // Each with its length first, so that no two pairs of messages read the same.
  for (const auto message : {hello, challenge}) {
    // Two bytes, low first, hold lengths up to 65535, well over kMaxDatagram; a 300-byte message
    // is prefixed 44, 1.
    const std::uint8_t size[2] = {static_cast<std::uint8_t>(message.size()),
                                  static_cast<std::uint8_t>(message.size() >> 8)};
    Update(state, size);
    Update(state, message);
  }
  crypto_generichash_final(&state, digest.data(), digest.size());
  return digest;
}

std::optional<THandshakeKeys> HandshakeKeys(const TKey& code_key, ERole role,
                                            const TEphemeral& mine, const TPublicKey& theirs,
                                            const TDigest& transcript) {
  StartSodium();
  // X25519's shared keys, one for each direction, the same on both sides.
  TKey host_to_joiner, joiner_to_host;
  // The joiner is libsodium's client and the host its server; the server call takes its receive
  // key first, so both sides fill host_to_joiner and joiner_to_host with the same values.
  const int shared =
      role == ERole::Joiner
          ? crypto_kx_client_session_keys(host_to_joiner.data(), joiner_to_host.data(),
                                          mine.Public.data(), mine.Secret.data(), theirs.data())
          : crypto_kx_server_session_keys(joiner_to_host.data(), host_to_joiner.data(),
                                          mine.Public.data(), mine.Secret.data(), theirs.data());
  // libsodium refuses a public key of small order, and the caller then gets none.
  if (shared != 0) return std::nullopt;
  // The master key needs both: the code's key, and the secrets of the key pairs.
  TKey master;
  crypto_generichash_state state;
  // Keyed by the code's key: a wrong code gives another master, so another proof key, and the
  // other side's IsProof fails.
  crypto_generichash_init(&state, code_key.data(), code_key.size(), master.size());
  Update(state, host_to_joiner);
  Update(state, joiner_to_host);
  Update(state, transcript);
  crypto_generichash_final(&state, master.data(), master.size());
  THandshakeKeys keys;
  keys.Proof = Derive(master, kProofKey);
  const TKey sent_by_host = Derive(master, kHostToJoiner);
  const TKey sent_by_joiner = Derive(master, kJoinerToHost);
  // Each side's Send is the other's Receive: the host seals with the host-to-joiner subkey, and
  // the joiner opens with that same subkey.
  keys.Session = role == ERole::Host ? TSessionKeys{sent_by_host, sent_by_joiner}
                                     : TSessionKeys{sent_by_joiner, sent_by_host};
  sodium_memzero(master.data(), master.size());
  sodium_memzero(host_to_joiner.data(), host_to_joiner.size());
  sodium_memzero(joiner_to_host.data(), joiner_to_host.size());
  return keys;
}

TMac Proof(const THandshakeKeys& keys, ERole role) {
  // Host is 0 and Joiner 1, so one role's MAC never passes as the other's.
  const auto input = static_cast<std::uint8_t>(role);
  TMac mac;
  crypto_auth(mac.data(), &input, 1, keys.Proof.data());
  return mac;
}

bool IsProof(const TMac& mac, const THandshakeKeys& keys, ERole role) {
  const auto input = static_cast<std::uint8_t>(role);
  return crypto_auth_verify(mac.data(), &input, 1, keys.Proof.data()) == 0;
}

std::vector<std::uint8_t> Seal(std::vector<std::uint8_t> message, const TKey& key) {
  TMac mac;
  crypto_auth(mac.data(), message.data(), message.size(), key.data());
  message.insert(message.end(), mac.begin(), mac.end());
  return message;
}

std::optional<std::span<const std::uint8_t>> Open(std::span<const std::uint8_t> packet,
                                                  const TKey& key) {
  // Anything shorter than a MAC is dropped; a packet that is only a valid MAC opens to an empty
  // message.
  if (packet.size() < crypto_auth_BYTES) return std::nullopt;
  const auto message = packet.first(packet.size() - crypto_auth_BYTES);
  if (crypto_auth_verify(packet.data() + message.size(), message.data(), message.size(),
                         key.data()) != 0)
    return std::nullopt;
  // The span points into `packet`, so it lasts only as long as the caller's bytes do.
  return message;
}
