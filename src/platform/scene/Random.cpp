// Random.cpp -- one Mersenne Twister for game randomness, another for GUIDs.
#include "platform/scene/Random.h"

#include <cstdio>
#include <random>

#include "platform/scene/StaticState.h"

namespace qb::platform::Random {
namespace {

std::mt19937& Engine() {
  static std::mt19937 engine{std::random_device{}()};
  return engine;
}

std::mt19937_64& GuidEngine() {
  static std::mt19937_64 engine{(uint64_t(std::random_device{}()) << 32) ^ std::random_device{}()};
  return engine;
}

[[maybe_unused]] const bool g_registered = RegisterStaticReset([] { Engine().seed(std::random_device{}()); });

}  // namespace

void InitState(uint32_t seed) { Engine().seed(seed); }

int Range(int minInclusive, int maxExclusive) {
  if (maxExclusive <= minInclusive) return minInclusive;
  return std::uniform_int_distribution<int>(minInclusive, maxExclusive - 1)(Engine());
}

float Range(float minInclusive, float maxInclusive) {
  if (maxInclusive <= minInclusive) return minInclusive;
  return minInclusive + (maxInclusive - minInclusive) * value();
}

float value() {
  // 24 random bits over 2^24 - 1 reach both ends exactly, as an inclusive range should.
  return float(Engine()() >> 8) / float((1u << 24) - 1);
}

std::string NewGuid() {
  uint64_t hi = GuidEngine()(), lo = GuidEngine()();
  hi = (hi & ~0xF000ull) | 0x4000ull;                        // version 4
  lo = (lo & 0x3FFFFFFFFFFFFFFFull) | 0x8000000000000000ull;  // variant 10xx
  char text[37];
  std::snprintf(text, sizeof text, "%08x-%04x-%04x-%04x-%012llx", unsigned(hi >> 32), unsigned((hi >> 16) & 0xFFFF),
                unsigned(hi & 0xFFFF), unsigned(lo >> 48), (unsigned long long)(lo & 0xFFFFFFFFFFFFull));
  return text;
}

}  // namespace qb::platform::Random
