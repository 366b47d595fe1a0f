#pragma once
// Random: the world's seeded source of uniform numbers. One seed gives one run, exactly.
//
//   Range(int min, int max)     -> [min, max)   integers, as the game's rules use them
//   Range(float min, float max) -> [min, max]   floats
//   Value()                     -> [0, 1]
#include <cstdint>

namespace suds {

class Random {
 public:
  explicit Random(uint64_t seed = 1) { Seed(seed); }
  void Seed(uint64_t seed);
  int Range(int minInclusive, int maxExclusive);  // returns minInclusive when the range is empty
  float Range(float minInclusive, float maxInclusive);
  float Value();
  uint64_t Next();

 private:
  uint64_t _state[4] = {};
};

}  // namespace suds
