// Sounds.cpp -- recipe parsing and the synthesizer behind every generated sound: band-limited square and saw
// (polyBLEP), triangle, sine and pitched noise, exponential sweeps, vibrato, smooth fades, peak normalizing.
#include "Sounds.h"

#include <algorithm>
#include <cmath>
#include <cstdio>
#include <filesystem>
#include <fstream>
#include <sstream>

namespace qb::assetgen {
namespace {

// Turns recipe text into float samples and packs samples as 16-bit mono WAV data. ParseRecipes
// splits a line into a name and key=value words, Apply checks and stores the values, and faults
// are collected as messages while parsing goes on. Synthesize advances a phase sample by sample,
// then removes the offset, fades the clip or closes the loop, and normalizes last so that the
// volume is the final peak. Noise is seeded from the recipe name, so renaming a noisy recipe
// changes its samples. The three fixed sounds at the end reuse the same fades, noise and
// normalizing where they fit.
constexpr double kPi = 3.14159265358979323846;

struct WaveName {
  const char* name;
  Wave wave;
};
constexpr WaveName kWaves[] = {{"square", Wave::Square}, {"triangle", Wave::Triangle}, {"sine", Wave::Sine},
                               {"saw", Wave::Saw},       {"noise", Wave::Noise}};

bool ValidName(const std::string& n) {
  if (n.empty()) return false;
  return std::all_of(n.begin(), n.end(), [](char c) { return (c >= 'a' && c <= 'z') || (c >= '0' && c <= '9') || c == '_'; });
}

bool ParseFloat(const std::string& text, float& out) {
  char* end = nullptr;
  const float v = std::strtof(text.c_str(), &end);
  // The end pointer must reach the end of the text, so "12x" fails. Empty text needs its own test
  // because its end pointer matches. On failure `out` is untouched.
  if (text.empty() || end != text.c_str() + text.size() || !std::isfinite(v)) return false;
  out = v;
  return true;
}

// Applies one key=value; an empty answer means it was used, otherwise it says why not.
std::string Apply(Recipe& r, const std::string& key, const std::string& value) {
  if (key == "wave") {
    for (const auto& w : kWaves)
      if (value == w.name) return r.wave = w.wave, "";
    return "unknown wave '" + value + "'";
  }
  // The member pointer lets one loop check and store every numeric key, so a new key needs just a
  // table row.
  struct Field {
    const char* key;
    float Recipe::*field;
    float lo, hi;
  };
  // Limits are inclusive and protect the synthesis: f0 is a divisor in the sweep, and a vibdepth
  // of at most 0.5 keeps the frequency at half its value or more.
  static constexpr Field kFields[] = {
      {"f0", &Recipe::f0, 20, 20000},    {"f1", &Recipe::f1, 20, 20000},         {"len", &Recipe::len, 0.005f, 10},
      {"vol", &Recipe::vol, 0, 1},       {"attack", &Recipe::attack, 0, 10},     {"release", &Recipe::release, 0, 10},
      {"duty", &Recipe::duty, 0.01f, 0.99f}, {"vib", &Recipe::vib, 0, 100},      {"vibdepth", &Recipe::vibdepth, 0, 0.5f},
      {"noise", &Recipe::noise, 0, 1},
  };
  for (const auto& f : kFields) {
    if (key != f.key) continue;
    float v;
    if (!ParseFloat(value, v) || v < f.lo || v > f.hi) return key + " '" + value + "' is not a number in range";
    r.*f.field = v;
    return "";
  }
  return "unknown key '" + key + "'";
}

// Deterministic noise: the same recipe name always gives the same samples.
struct Noise {
  uint32_t state;
  explicit Noise(const std::string& seed) : state(2166136261u) {
    for (unsigned char c : seed) state = (state ^ c) * 16777619u;
    // The shifts and xors in Next can never leave zero, so a zero state would repeat one value for
    // ever.
    if (!state) state = 1;
  }
  float Next() {  // -1..1
    state ^= state << 13, state ^= state >> 17, state ^= state << 5;
    // The top 24 bits give 0 to 16777215, which a float holds exactly; dividing by 8388608 and
    // subtracting 1 gives -1 up to just under 1.
    return float(state >> 8) / float(1 << 23) - 1.0f;
  }
};

// Random values at a rate, joined by straight lines: noise with a pitch, as old sound chips made it.
struct PitchedNoise {
  Noise rng;
  // pos starts at 1 so the first call draws a value at once, and the line rises or falls from 0.
  float from = 0, to = 0, pos = 1;
  explicit PitchedNoise(const std::string& seed) : rng(seed) {}
  float Next(double rate) {
    // pos is the fraction of the way to the next value. At a quarter of the sample rate it moves
    // 0.25 a call; above the sample rate the loop draws several values in one call.
    pos += float(rate / kSoundRate);
    while (pos >= 1) from = to, to = rng.Next(), pos -= 1;
    return from + (to - from) * pos;
  }
};

// The polyBLEP correction that removes the aliasing of a jump at phase 0 (t: phase, dt: step).
double Blep(double t, double dt) {
  // Nonzero only within one step of the wrap: it climbs to +1 just before and restarts at -1 just
  // after. A saw jumping from 1 to -1 therefore meets at 0 from both sides.
  if (t < dt) return t / dt * 2 - t * t / (dt * dt) - 1;
  if (t > 1 - dt) {
    const double u = (t - 1) / dt;
    return u * u + u * 2 + 1;
  }
  return 0;
}

double Oscillator(Wave wave, double phase, double dt, double duty) {
  switch (wave) {
    case Wave::Sine: return std::sin(2 * kPi * phase);
    // Phase 0 gives -1, 0.25 gives 0 and 0.5 gives the top, 1.
    case Wave::Triangle: return 1 - 4 * std::fabs(phase - 0.5);
    case Wave::Saw: return 2 * phase - 1 - Blep(phase, dt);
    case Wave::Square: {
      // Phase measured from the falling edge, so the same correction serves both jumps with
      // opposite signs. With duty 0.25, phase 0.3 becomes 0.05; the +1 keeps the fmod argument
      // positive.
      const double shifted = std::fmod(phase + 1 - duty, 1.0);
      return (phase < duty ? 1.0 : -1.0) + Blep(phase, dt) - Blep(shifted, dt);
    }
    // Synthesize takes this wave from PitchedNoise instead of calling here.
    case Wave::Noise: return 0;
  }
  return 0;
}

// Raised-cosine fades in and out, so every clip starts and ends at silence.
void Fade(std::vector<float>& s, double attack, double release) {
  const size_t n = s.size();
  // The ramps have minimum lengths of 96 and 240 samples, so a zero attack or release still fades.
  // In a clip shorter than both together the two gains multiply.
  const size_t a = std::max<size_t>(size_t(attack * kSoundRate), 96), r = std::max<size_t>(size_t(release * kSoundRate), 240);
  for (size_t i = 0; i < n; ++i) {
    double g = 1;
    if (i < a) g *= 0.5 - 0.5 * std::cos(kPi * double(i) / double(a));
    const size_t left = n - 1 - i;
    if (left < r) g *= 0.5 - 0.5 * std::cos(kPi * double(left) / double(r));
    s[i] = float(s[i] * g);
  }
}

void Normalize(std::vector<float>& s, float peak) {
  float top = 0;
  for (float v : s) top = std::max(top, std::fabs(v));
  // Silence stays as it is; dividing by its peak would give NaN.
  if (top <= 0) return;
  for (float& v : s) v = v / top * peak;
}

// A one-pole high-pass at ~20 Hz: takes off the offset of a narrow pulse so the fades meet zero.
void RemoveOffset(std::vector<float>& s) {
  const float k = 1.0f - float(2 * kPi * 20.0 / kSoundRate);
  float prevIn = 0, prevOut = 0;
  for (float& v : s) {
    // A constant input cancels in v - prevIn, and what is left shrinks by k per sample. The input
    // must be saved before v is overwritten.
    const float out = v - prevIn + k * prevOut;
    prevIn = v, prevOut = out, v = out;
  }
}

// A comment starts with "#" at the start of a line or after a space; "name#N" keeps its "#".
std::string StripComment(const std::string& line) {
  for (size_t i = 0; i < line.size(); ++i)
    if (line[i] == '#' && (i == 0 || line[i - 1] == ' ' || line[i - 1] == '\t')) return line.substr(0, i);
  return line;
}

}  // namespace

std::vector<Recipe> ParseRecipes(const std::string& text, const std::string& file, std::vector<std::string>& problems) {
  std::vector<Recipe> out;
  std::istringstream in(text);
  int lineNo = 0;
  for (std::string line; std::getline(in, line);) {
    // Counted before blank and comment lines are skipped, so the reported position matches the
    // file.
    ++lineNo;
    line = StripComment(line);
    std::istringstream words(line);
    std::string name;
    if (!(words >> name)) continue;
    const std::string where = file + ":" + std::to_string(lineNo);
    int members = 0;
    if (const auto hash = name.find('#'); hash != std::string::npos) {
      float n;
      // "step#3" yields three members named step1 to step3; "#0", "#2.5" and a bare "#" are
      // rejected along with the whole line.
      if (!ParseFloat(name.substr(hash + 1), n) || n < 1 || n > 9 || n != std::floor(n)) {
        problems.push_back(where + ": a family needs 1 to 9 members: '" + name + "'");
        continue;
      }
      members = int(n);
      name = name.substr(0, hash);
    }
    if (!ValidName(name)) {
      problems.push_back(where + ": bad sound name '" + name + "'");
      continue;
    }
    Recipe r;
    r.name = name;
    r.origin = where;
    for (std::string pair; words >> pair;) {
      const auto eq = pair.find('=');
      const std::string why = eq == std::string::npos ? "'" + pair + "' is not key=value" : Apply(r, pair.substr(0, eq), pair.substr(eq + 1));
      if (!why.empty()) problems.push_back(where + ": " + why);
    }
    // Apply accepts nothing below 20, so a negative f1 means it was not given, and the pitch stays
    // at f0. This waits until all pairs are read, because f0 may come last.
    if (r.f1 < 0) r.f1 = r.f0;
    if (!members) {
      out.push_back(r);
      continue;
    }
    for (int k = 1; k <= members; ++k) {
      Recipe m = r;
      // Each member is 6% higher than the one before: 440 Hz gives 440, 466.4 and about 494.4.
      // Scaling f1 alike keeps the shape of the sweep.
      const float up = std::pow(1.06f, float(k - 1));
      m.name = name + std::to_string(k), m.f0 *= up, m.f1 *= up;
      out.push_back(m);
    }
  }
  return out;
}

bool SameSound(const Recipe& a, const Recipe& b) {
  // The name and origin are left out, and the numbers must match exactly.
  return a.wave == b.wave && a.f0 == b.f0 && a.f1 == b.f1 && a.len == b.len && a.vol == b.vol && a.attack == b.attack &&
         a.release == b.release && a.duty == b.duty && a.vib == b.vib && a.vibdepth == b.vibdepth && a.noise == b.noise;
}

std::vector<float> Synthesize(const Recipe& r) {
  const size_t n = std::max<size_t>(size_t(std::lround(r.len * kSoundRate)), 1);
  // A loop is made a little longer and its tail laid over its head, so the end runs on into the start.
  const bool loop = r.name.rfind("loop_", 0) == 0;
  // The overlap is 50 ms, or a quarter of the clip when that is shorter: a 0.1 s loop uses 25 ms.
  const size_t overlap = loop ? std::min<size_t>(n / 4, size_t(0.05 * kSoundRate)) : 0;
  std::vector<float> s(n + overlap);
  // Different seeds keep the hiss from following the pitched noise.
  PitchedNoise pitched(r.name), hiss(r.name + "/hiss");
  double phase = 0;
  for (size_t i = 0; i < s.size(); ++i) {
    const double t = double(i) / kSoundRate, along = std::min(1.0, double(i) / double(n));
    // The sweep moves by equal ratios: from 200 to 800 Hz it passes 400 halfway. `along` stops at
    // 1, so the extra tail of a loop holds the end pitch.
    double f = r.f0 * std::pow(double(r.f1) / r.f0, along);
    if (r.vib > 0) f *= 1 + r.vibdepth * std::sin(2 * kPi * r.vib * t);
    const double dt = f / kSoundRate;
    // Two random values per cycle of f, roughly one up and one down.
    double v = r.wave == Wave::Noise ? pitched.Next(2 * f) : Oscillator(r.wave, phase, dt, r.duty);
    if (r.noise > 0) v = v * (1 - r.noise) + hiss.Next(std::min(8 * f, 20000.0)) * r.noise;
    s[i] = float(v);
    // Summing steps, rather than multiplying time by f, keeps the wave continuous while the pitch
    // moves. The wrap keeps phase in the 0 to 1 range Oscillator expects.
    phase += dt;
    phase -= std::floor(phase);
  }
  RemoveOffset(s);
  if (loop) {
    for (size_t i = 0; i < overlap; ++i) {
      const double w = 0.5 - 0.5 * std::cos(kPi * double(i) / double(overlap));  // 0 -> 1 across the overlap
      // At i = 0 the weight is 0, so the clip opens with s[n], the sample that followed s[n - 1],
      // its last one.
      s[i] = float(s[i] * w + s[n + i] * (1 - w));
    }
    s.resize(n);
  } else {
    Fade(s, r.attack, r.release);
  }
  Normalize(s, r.vol);
  return s;
}

std::vector<float> AcceptBeep() {
  const size_t n = size_t(0.075 * kSoundRate);
  std::vector<float> s(n);
  for (size_t i = 0; i < n; ++i) {
    const double t = double(i) / kSoundRate;
    // The level falls to 1/e every 30 ms, so about 8% is left at 75 ms before the fade.
    const double decay = std::exp(-t / 0.03);
    s[i] = float((std::sin(2 * kPi * 988 * t) + 0.25 * std::sin(2 * kPi * 1976 * t)) * decay);
  }
  Fade(s, 0.003, 0.012);
  Normalize(s, 0.6f);
  return s;
}

std::vector<float> Jingle() {
  // Four rising notes of a major chord, the last one held with a little vibrato.
  constexpr double kNotes[] = {523.25, 659.25, 783.99, 1046.5};
  constexpr double kStep = 0.085, kLast = 0.26;
  const size_t n = size_t((kStep * 3 + kLast) * kSoundRate);
  std::vector<float> s(n, 0.0f);
  for (int k = 0; k < 4; ++k) {
    // Notes start 85 ms apart but the first three last 136 ms, so neighbours overlap by 51 ms.
    const double start = kStep * k, length = k == 3 ? kLast : kStep * 1.6;
    // The min keeps rounding from taking the last note past the end of the buffer.
    const size_t from = size_t(start * kSoundRate), count = std::min(size_t(length * kSoundRate), n - from);
    std::vector<float> note(count);
    double phase = 0;
    for (size_t i = 0; i < count; ++i) {
      const double t = double(i) / kSoundRate;
      const double f = kNotes[k] * (k == 3 ? 1 + 0.012 * std::sin(2 * kPi * 7 * t) : 1.0);
      note[i] = float((0.6 * (1 - 4 * std::fabs(phase - 0.5)) + 0.4 * std::sin(2 * kPi * phase)) * std::exp(-t / (length * 0.6)));
      phase += f / kSoundRate;
      phase -= std::floor(phase);
    }
    Fade(note, 0.004, k == 3 ? 0.08 : 0.03);
    for (size_t i = 0; i < count; ++i) s[from + i] += note[i];
  }
  Fade(s, 0.002, 0.02);
  Normalize(s, 0.7f);
  return s;
}

std::vector<float> Click() {
  // A 3 ms tick: a fast-decaying burst of noise and a 3 kHz ping, rising from and falling to silence.
  const size_t n = size_t(0.003 * kSoundRate);
  std::vector<float> s(n);
  Noise rng("synth_click_1");
  for (size_t i = 0; i < n; ++i) {
    const double t = double(i) / kSoundRate;
    s[i] = float((0.6 * rng.Next() + 0.4 * std::sin(2 * kPi * 3000 * t)) * std::exp(-t / 0.0006));
  }
  // Short linear ramps replace Fade here, whose minimum of 240 samples out exceeds the 144 samples
  // that 3 ms holds at 48 kHz.
  const size_t rise = 5, fall = n / 3;
  for (size_t i = 0; i < rise; ++i) s[i] = float(s[i] * double(i) / double(rise));
  for (size_t i = 0; i < fall; ++i) s[n - 1 - i] = float(s[n - 1 - i] * double(i) / double(fall));
  Normalize(s, 0.8f);
  return s;
}

std::vector<uint8_t> WavBytes(const std::vector<float>& samples, int rate) {
  const uint32_t data = uint32_t(samples.size() * 2);
  // The 44 bytes must equal what the header writes below add up to, 12 + 24 + 8, since the writers
  // do not check bounds.
  std::vector<uint8_t> b(44 + data);
  size_t at = 0;
  // Shifting writes the low byte first on any host, as WAV requires.
  auto u32 = [&](uint32_t v) {
    for (int i = 0; i < 4; ++i) b[at++] = uint8_t(v >> (8 * i));
  };
  auto u16 = [&](uint16_t v) { b[at++] = uint8_t(v), b[at++] = uint8_t(v >> 8); };
  auto tag = [&](const char* t) {
    for (int i = 0; i < 4; ++i) b[at++] = uint8_t(t[i]);
  };
  tag("RIFF"), u32(36 + data), tag("WAVE");
  // PCM, one channel, then the rate, two bytes per sample frame and 16 bits per sample.
  tag("fmt "), u32(16), u16(1), u16(1), u32(uint32_t(rate)), u32(uint32_t(rate) * 2), u16(2), u16(16);
  tag("data"), u32(data);
  // Clamping comes first because a larger value would wrap to the opposite sign in 16 bits; 1
  // becomes 32767 and -1 becomes -32767.
  for (float v : samples) u16(uint16_t(int16_t(std::lround(std::clamp(v, -1.0f, 1.0f) * 32767.0f))));
  return b;
}

bool WriteFile(const std::string& file, const std::vector<uint8_t>& bytes) {
  std::error_code ec;
  std::filesystem::create_directories(std::filesystem::path(file).parent_path(), ec);
  std::ofstream out(file, std::ios::binary | std::ios::trunc);
  out.write(reinterpret_cast<const char*>(bytes.data()), std::streamsize(bytes.size()));
  // A failed open leaves the stream in a failed state, so this test reports it too, including when
  // the folder could not be made.
  if (!out) std::fprintf(stderr, "assetgen: cannot write '%s'\n", file.c_str());
  return bool(out);
}

}  // namespace qb::assetgen
