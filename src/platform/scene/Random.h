// Random.h -- the shell's uniform random numbers (seedable for tests) and GUID text.
#pragma once

#include <cstdint>
#include <string>

namespace qb::platform::Random {

void InitState(uint32_t seed);            // same seed, same sequence; the start state is seeded from the OS
int Range(int minInclusive, int maxExclusive);    // returns min when max <= min
float Range(float minInclusive, float maxInclusive);
float value();                            // uniform in [0, 1]
// A fresh version-4 GUID, lower-case "xxxxxxxx-xxxx-4xxx-yxxx-xxxxxxxxxxxx"; drawn from its own OS-seeded
// source, so seeding the game sequence never repeats identifiers.
std::string NewGuid();

}  // namespace qb::platform::Random
