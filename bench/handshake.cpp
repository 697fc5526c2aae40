// What a guess at a session code costs: the Argon2id derivation of the code's key for
// one session, and of the room id the meeting server sees; beside them what the host
// spends on a Hello (its stateless challenge) and what the rest of a handshake costs.
#include <benchmark/benchmark.h>

#include "meeting/room_id.h"
#include "netplay/challenge_cookie.h"
#include "netplay/keys.h"

namespace {

void CodeKeyOfOneSession(benchmark::State& state) {
  const TNonce joiner = NewNonce(), host = NewNonce();
  for (auto _ : state) benchmark::DoNotOptimize(CodeKey("K7QM3XPH", joiner, host));
}
BENCHMARK(CodeKeyOfOneSession)->Unit(benchmark::kMillisecond);

void RoomIdOfACode(benchmark::State& state) {
  for (auto _ : state) benchmark::DoNotOptimize(RoomId("K7QM3XPH"));
}
BENCHMARK(RoomIdOfACode)->Unit(benchmark::kMillisecond);

void ChallengeOfAHello(benchmark::State& state) {
  const TChallengeCookie cookie;
  const std::vector<std::uint8_t> hello(105, 1);
  for (auto _ : state) benchmark::DoNotOptimize(cookie.For("198.51.100.7:24642", hello, 0));
}
BENCHMARK(ChallengeOfAHello)->Unit(benchmark::kMicrosecond);

void KeysAndProofOfAHandshake(benchmark::State& state) {
  const TKey code_key{};
  const TEphemeral mine = NewEphemeral(), theirs = NewEphemeral();
  const TDigest transcript{};
  for (auto _ : state) {
    const auto keys = HandshakeKeys(code_key, ERole::Host, mine, theirs.Public, transcript);
    benchmark::DoNotOptimize(Proof(*keys, ERole::Joiner));
  }
}
BENCHMARK(KeysAndProofOfAHandshake)->Unit(benchmark::kMicrosecond);

}  // namespace

BENCHMARK_MAIN();
