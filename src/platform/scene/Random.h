// Random.h -- the shell's uniform random numbers and GUID text, both drawn from the run's seed (--seed, a
// replay's recorded seed, or one chosen from the OS at start-up), so a run can be repeated exactly.
#pragma once

#include <cstdint>
#include <string>

namespace qb::platform::Random {

// Restarts the game sequence and the GUIDs from seed; main calls it for --seed and for a replay.
void SeedRun(uint64_t seed);
uint64_t runSeed();  // the seed the run's sequences started from; chosen from the OS unless SeedRun set one

void InitState(uint32_t seed);            // restarts the game sequence only: same seed, same sequence
int Range(int minInclusive, int maxExclusive);    // returns min when max <= min
float Range(float minInclusive, float maxInclusive);
float value();                            // uniform in [0, 1]
// A draw for work whose moment the network decides (the wait before asking a server again): from its own source,
// so the game sequence of a replayed run stays as recorded however the answers fell.
int BackgroundRange(int minInclusive, int maxExclusive);  // returns min when max <= min
// A fresh version-4 GUID, lower-case "xxxxxxxx-xxxx-4xxx-yxxx-xxxxxxxxxxxx"; drawn from its own source, so
// seeding the game sequence with InitState never repeats identifiers.
std::string NewGuid();

}  // namespace qb::platform::Random
