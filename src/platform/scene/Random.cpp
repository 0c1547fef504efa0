// Random.cpp -- one Mersenne Twister for game randomness, one for the network's timing, another for GUIDs, all
// started from the run seed.
#include "platform/scene/Random.h"

#include <cstdio>
#include <random>

#include "platform/scene/StaticState.h"

namespace qb::platform::Random {
namespace {

struct Sources {
  uint64_t seed = 0;
  std::mt19937 game;
  std::mt19937 background;
  std::mt19937_64 guid;

  explicit Sources(uint64_t s) : seed(s) {
    // Both halves of the seed reach every source; the others get their own streams of the seed.
    std::seed_seq gameSeed{uint32_t(s), uint32_t(s >> 32)};
    std::seed_seq backgroundSeed{uint32_t(s), uint32_t(s >> 32), 0x424B4744u};
    std::seed_seq guidSeed{uint32_t(s), uint32_t(s >> 32), 0x47554944u};
    game.seed(gameSeed);
    background.seed(backgroundSeed);
    guid.seed(guidSeed);
  }
};

uint64_t OsSeed() {
  std::random_device entropy;
  return (uint64_t(entropy()) << 32) ^ entropy();
}

Sources& State() {
  static Sources sources{OsSeed()};
  return sources;
}

[[maybe_unused]] const bool g_registered = RegisterStaticReset([] { State() = Sources{OsSeed()}; });

}  // namespace

void SeedRun(uint64_t seed) { State() = Sources{seed}; }
uint64_t runSeed() { return State().seed; }

void InitState(uint32_t seed) { State().game.seed(seed); }

int Range(int minInclusive, int maxExclusive) {
  if (maxExclusive <= minInclusive) return minInclusive;
  return std::uniform_int_distribution<int>(minInclusive, maxExclusive - 1)(State().game);
}

int BackgroundRange(int minInclusive, int maxExclusive) {
  if (maxExclusive <= minInclusive) return minInclusive;
  return std::uniform_int_distribution<int>(minInclusive, maxExclusive - 1)(State().background);
}

float Range(float minInclusive, float maxInclusive) {
  if (maxInclusive <= minInclusive) return minInclusive;
  return minInclusive + (maxInclusive - minInclusive) * value();
}

float value() {
  // 24 random bits over 2^24 - 1 reach both ends exactly, as an inclusive range should.
  return float(State().game() >> 8) / float((1u << 24) - 1);
}

std::string NewGuid() {
  uint64_t hi = State().guid(), lo = State().guid();
  hi = (hi & ~0xF000ull) | 0x4000ull;                        // version 4
  lo = (lo & 0x3FFFFFFFFFFFFFFFull) | 0x8000000000000000ull;  // variant 10xx
  char text[37];
  std::snprintf(text, sizeof text, "%08x-%04x-%04x-%04x-%012llx", unsigned(hi >> 32), unsigned((hi >> 16) & 0xFFFF),
                unsigned(hi & 0xFFFF), unsigned(lo >> 48), (unsigned long long)(lo & 0xFFFFFFFFFFFFull));
  return text;
}

}  // namespace qb::platform::Random
