/*
 * Spreads one seed over four words of state and derives every integer and float from Next(). Each
 * draw advances that shared state, so adding, dropping or reordering calls changes the results
 * that follow.
 */
#include "platform/Random.h"

namespace suds {
namespace {
uint64_t SplitMix(uint64_t& x) {
  uint64_t z = (x += 0x9E3779B97F4A7C15ull);
  z = (z ^ (z >> 30)) * 0xBF58476D1CE4E5B9ull;
  z = (z ^ (z >> 27)) * 0x94D049BB133111EBull;
  return z ^ (z >> 31);
}
uint64_t Rotl(uint64_t x, int k) { return (x << k) | (x >> (64 - k)); }
}  // namespace

void Random::Seed(uint64_t seed) {
  // SplitMix advances `seed` by reference, so the four words differ and cannot all be zero, a
  // state Next() would never leave.
  for (auto& s : _state) s = SplitMix(seed);
}

// xoshiro256**: small, fast and identical on every platform (std distributions are not).
uint64_t Random::Next() {
  const uint64_t result = Rotl(_state[1] * 5, 7) * 9;
  const uint64_t t = _state[1] << 17;
  _state[2] ^= _state[0];
  _state[3] ^= _state[1];
  _state[1] ^= _state[2];
  _state[0] ^= _state[3];
  _state[2] ^= t;
  _state[3] = Rotl(_state[3], 45);
  return result;
}

int Random::Range(int minInclusive, int maxExclusive) {
  // Returns before Next(), so an empty range leaves the sequence untouched.
  if (maxExclusive <= minInclusive) return minInclusive;
  // Widened first: INT_MIN to INT_MAX spans 4294967295, which overflows int.
  const uint64_t span = static_cast<uint64_t>(static_cast<int64_t>(maxExclusive) - minInclusive);
  return static_cast<int>(minInclusive + static_cast<int64_t>(Next() % span));
}

float Random::Value() { return static_cast<float>(Next() >> 40) / static_cast<float>((1ull << 24) - 1); }

float Random::Range(float minInclusive, float maxInclusive) {
  return minInclusive + (maxInclusive - minInclusive) * Value();
}

}  // namespace suds
