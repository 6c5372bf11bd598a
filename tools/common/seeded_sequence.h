// TSeededSequence: a small, fast generator with the same output for a seed
// on every platform (splitmix64), for the generated records of engsh gen and
// the benchmark's data.
#pragma once

#include <cstdint>

namespace tools {

class TSeededSequence {
 public:
  explicit TSeededSequence(std::uint64_t seed) : state_(seed) {}
  std::uint64_t Next() {
    std::uint64_t z = (state_ += 0x9E3779B97F4A7C15ull);
    z = (z ^ (z >> 30)) * 0xBF58476D1CE4E5B9ull;
    z = (z ^ (z >> 27)) * 0x94D049BB133111EBull;
    return z ^ (z >> 31);
  }
  // A number below `bound`; 0 for a bound of 0.
  std::uint64_t Below(std::uint64_t bound) { return bound == 0 ? 0 : Next() % bound; }

 private:
  std::uint64_t state_;
};

}  // namespace tools
