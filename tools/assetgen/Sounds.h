// Sounds.h -- sound recipes (the games' sounds.txt lines and the shell's own few sounds), their synthesis into
// mono float samples and 16-bit PCM WAV files. Recipes: "name key=value ...", see games/README.md.
#pragma once

#include <cstdint>
#include <string>
#include <vector>

namespace qb::assetgen {

inline constexpr int kSoundRate = 48000;  // the mixer's output rate, so clips play without resampling

enum class Wave { Square, Triangle, Sine, Saw, Noise };

struct Recipe {
  std::string name;  // file name without ".wav"; a family's members are already expanded
  Wave wave = Wave::Square;
  float f0 = 440, f1 = -1;  // f1 < 0: same as f0
  float len = 0.1f, vol = 0.5f, attack = 0.002f, release = 0.02f;
  float duty = 0.5f, vib = 0, vibdepth = 0, noise = 0;
  std::string origin;  // "file:line", for messages
};

// Reads a sounds.txt text. Lines that cannot be used are reported in `problems` ("file:line: why") and
// skipped; "name#N" gives name1..nameN, each 6% higher than the one before.
std::vector<Recipe> ParseRecipes(const std::string& text, const std::string& file, std::vector<std::string>& problems);

// Same parameters, whatever the origin; used to tell a harmless repeat from a clash between games.
bool SameSound(const Recipe& a, const Recipe& b);

// Samples at kSoundRate with the peak at the recipe's volume; faded in and out, except a "loop_" sound, whose
// end joins its start without a step.
std::vector<float> Synthesize(const Recipe& recipe);

// The shell's own sounds: the accept beep, the cheerful jingle and the synthesizer's click.
std::vector<float> AcceptBeep();
std::vector<float> Jingle();
std::vector<float> Click();

std::vector<uint8_t> WavBytes(const std::vector<float>& samples, int rate);  // 16-bit mono PCM
bool WriteFile(const std::string& file, const std::vector<uint8_t>& bytes);    // creates the folders

}  // namespace qb::assetgen
