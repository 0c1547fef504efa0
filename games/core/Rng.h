// Rng.h -- the games' random numbers: a small seeded generator (xorshift64*), reseeded by RESET,
// so the same sequence of calls always gives the same answers and frames.
#pragma once

#include <cstdint>

namespace qb::games {

class Rng {
 public:
  explicit Rng(uint64_t seed = 1) { Seed(seed); }

  void Seed(uint64_t seed) { state_ = seed * 0x9E3779B97F4A7C15ull + 0x2545F4914F6CDD1Dull; if (!state_) state_ = 1; }

  uint32_t Next() {
    state_ ^= state_ >> 12;
    state_ ^= state_ << 25;
    state_ ^= state_ >> 27;
    return static_cast<uint32_t>((state_ * 0x2545F4914F6CDD1Dull) >> 32);
  }

  // Uniform in [0, n); 0 when n <= 0.
  int Below(int n) { return n <= 0 ? 0 : static_cast<int>(Next() % static_cast<uint32_t>(n)); }
  // Uniform in [lo, hi] (inclusive); lo when hi < lo.
  int Range(int lo, int hi) { return hi < lo ? lo : lo + Below(hi - lo + 1); }
  // Uniform in [0, 1).
  float Unit() { return static_cast<float>(Next() >> 8) / 16777216.0f; }
  bool Chance(int percent) { return Below(100) < percent; }

 private:
  uint64_t state_ = 1;
};

}  // namespace qb::games
