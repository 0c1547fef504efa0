// AssetgenTest.cpp -- the asset tool's parts on their own: sound recipes, synthesis, WAV bytes, shape coverage
// and the text-mode atlas's box drawing, which must join cell to cell.
#include <gtest/gtest.h>

#include <SDL.h>
#include <SDL_ttf.h>

#include <cmath>
#include <set>
#include <vector>

#include "FontAtlas.h"
#include "Raster.h"
#include "Sounds.h"

namespace qb::assetgen {
namespace {

// The fixed file name makes the places in origins and messages predictable, so the tests can
// compare them with "sounds.txt:N".
std::vector<Recipe> Parse(const std::string& text, std::vector<std::string>& problems) {
  return ParseRecipes(text, "sounds.txt", problems);
}

TEST(Recipes, FamiliesExpandWithEachMemberSixPercentHigherAndCommentsAreDropped) {
  std::vector<std::string> problems;
  const auto r = Parse("# a comment line\n"
                       "brick#3  wave=triangle f0=600 f1=300 len=0.2   # trailing comment\n"
                       "tick wave=sine f0=1000\n",
                       problems);
  EXPECT_TRUE(problems.empty());
  // Stops the test on a wrong count, since the checks below index up to r[3].
  ASSERT_EQ(r.size(), 4u);
  const char* names[] = {"brick1", "brick2", "brick3", "tick"};
  for (size_t i = 0; i < 4; ++i) EXPECT_EQ(r[i].name, names[i]);
  EXPECT_FLOAT_EQ(r[0].f0, 600);
  // Each member multiplies by 1.06 once more: 600, 636, 674.16. Both f0 and f1 are scaled, so the
  // sweep keeps its 2:1 ratio in each member.
  EXPECT_FLOAT_EQ(r[1].f0, 636);
  EXPECT_NEAR(r[2].f0, 600 * 1.06 * 1.06, 0.01);
  EXPECT_NEAR(r[2].f1, 300 * 1.06 * 1.06, 0.01);
  EXPECT_EQ(r[2].wave, Wave::Triangle);
  EXPECT_FLOAT_EQ(r[2].len, 0.2f);
  // The parser puts f0 in place of the negative f1 default, so a parsed recipe already holds the
  // real end pitch.
  EXPECT_FLOAT_EQ(r[3].f1, 1000) << "without f1 the pitch stays";
  EXPECT_EQ(r[3].origin, "sounds.txt:3");
}

TEST(Recipes, BadLinesAreReportedWithTheirPlaceAndBadKeysDoNotLoseTheSound) {
  struct Case {
    const char* line;
    bool keepsSound;
    const char* why;
  };
  // A bad key or value costs only that setting and boom survives with the rest; a bad name or
  // family count leaves nothing to write a sound under, so the whole line goes.
  const Case cases[] = {
      {"boom wave=laser", true, "unknown wave"},     {"boom vol=2", true, "vol"},
      {"boom len=abc", true, "len"},                 {"boom f0", true, "key=value"},
      {"boom colour=red", true, "unknown key"},      {"boom#0 wave=sine", false, "family"},
      {"boom#12 wave=sine", false, "family"},        {"Boom wave=sine", false, "bad sound name"},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.line);
    std::vector<std::string> problems;
    const auto r = Parse(std::string("ok wave=sine\n") + c.line + "\n", problems);
    ASSERT_EQ(problems.size(), 1u);
    EXPECT_EQ(problems[0].rfind("sounds.txt:2: ", 0), 0u) << problems[0];
    EXPECT_NE(problems[0].find(c.why), std::string::npos) << problems[0];
    EXPECT_EQ(r.size(), c.keepsSound ? 2u : 1u);
  }
}

// Sign changes between t0 and t1 seconds: twice the frequency for a clean tone.
int Crossings(const std::vector<float>& s, double t0, double t1) {
  int n = 0;
  // Starts one sample late because it looks back at s[i - 1]. Zero counts as positive, and t1 must
  // not lie beyond the end of the clip.
  for (size_t i = size_t(t0 * kSoundRate) + 1; i < size_t(t1 * kSoundRate); ++i) n += (s[i - 1] < 0) != (s[i] < 0);
  return n;
}

TEST(Synthesis, PitchLengthAndPeakFollowTheRecipeAndTheEndsAreSilent) {
  Recipe tone{.name = "tone", .wave = Wave::Sine, .f0 = 440, .f1 = 440, .len = 1.0f, .vol = 0.4f, .origin = {}};
  const auto s = Synthesize(tone);
  ASSERT_EQ(s.size(), size_t(kSoundRate));
  // The window keeps clear of the fades at both ends; 0.8 s of 440 Hz holds 352 cycles, so 704
  // crossings.
  EXPECT_NEAR(Crossings(s, 0.1, 0.9), 2 * 440 * 0.8, 3);
  float peak = 0;
  for (float v : s) peak = std::max(peak, std::fabs(v));
  EXPECT_NEAR(peak, 0.4f, 1e-4);
  EXPECT_LT(std::fabs(s.front()), 1e-3);
  EXPECT_LT(std::fabs(s.back()), 1e-3);

  // The sweep is exponential: half way from 200 to 800 Hz it sounds 400 Hz, not 500.
  Recipe sweep = tone;
  sweep.f0 = 200, sweep.f1 = 800;
  // Half way the pitch is 200 * sqrt(800 / 200) = 400 Hz, giving 80 crossings in 0.1 s. A linear
  // sweep would give about 100, well outside the tolerance.
  EXPECT_NEAR(Crossings(Synthesize(sweep), 0.45, 0.55), 2 * 400 * 0.1, 4);
}

TEST(Synthesis, EveryWaveIsNormalizedSilentAtTheEndsAndRepeatable) {
  for (Wave w : {Wave::Square, Wave::Triangle, Wave::Sine, Wave::Saw, Wave::Noise}) {
    SCOPED_TRACE(int(w));
    // Sweep, narrow duty and mixed-in noise together, so the peak has to be set after the mixing
    // to come out at 0.7 for each wave.
    Recipe r{.name = "w", .wave = w, .f0 = 900, .f1 = 90, .len = 0.3f, .vol = 0.7f, .duty = 0.25f, .noise = 0.3f, .origin = {}};
    const auto s = Synthesize(r);
    float peak = 0;
    for (float v : s) peak = std::max(peak, std::fabs(v));
    EXPECT_NEAR(peak, 0.7f, 1e-4);
    EXPECT_LT(std::fabs(s.front()), 1e-3);
    EXPECT_LT(std::fabs(s.back()), 1e-3);
    // An exact comparison: noise has to restart from the same state on each call, or the same
    // recipe would give different files from run to run.
    EXPECT_EQ(s, Synthesize(r));
  }
  for (const auto& s : {AcceptBeep(), Jingle(), Click()}) {
    EXPECT_LT(std::fabs(s.front()), 1e-3);
    EXPECT_LT(std::fabs(s.back()), 1e-3);
  }
}

float Rms(const std::vector<float>& s, double t0, double t1) {
  double sum = 0;
  // Needs t0 < t1 within the clip; an empty window would divide by zero.
  const size_t a = size_t(t0 * kSoundRate), b = size_t(t1 * kSoundRate);
  for (size_t i = a; i < b; ++i) sum += double(s[i]) * s[i];
  return float(std::sqrt(sum / double(b - a)));
}

TEST(Synthesis, LoopsKeepTheirLoudnessAtTheSeamAndJoinEndToStart) {
  // The "loop_" prefix of the name is what selects the treatment without fades.
  Recipe hum{.name = "loop_hum", .wave = Wave::Saw, .f0 = 110, .f1 = 110, .len = 0.5f, .vol = 0.5f, .origin = {}};
  const auto s = Synthesize(hum);
  ASSERT_EQ(s.size(), size_t(kSoundRate / 2));
  float biggestStep = 0;
  for (size_t i = 1; i < s.size(); ++i) biggestStep = std::max(biggestStep, std::fabs(s[i] - s[i - 1]));
  // A saw jumps within its own cycles, so the seam is measured against the largest step inside the
  // clip rather than a fixed limit.
  EXPECT_LE(std::fabs(s.front() - s.back()), biggestStep) << "a step where the loop wraps";
  const float middle = Rms(s, 0.2, 0.3);
  EXPECT_GT(Rms(s, 0, 0.01), middle * 0.7f) << "a loop must not fade in";
  // A linear fade over the default 20 ms release would leave about 0.29 of the loudness in these
  // last 10 ms. The factor 0.7 allows for a window that does not hold whole cycles.
  EXPECT_GT(Rms(s, 0.49, 0.5), middle * 0.7f) << "a loop must not fade out";
}

TEST(Wav, BytesDecodeThroughSdlAsSixteenBitMonoWithTheSamples) {
  const std::vector<float> samples = {0.0f, 0.5f, -0.5f, 1.0f, -1.0f, 2.0f, -3.0f};
  const auto bytes = WavBytes(samples, kSoundRate);
  SDL_AudioSpec wav;
  Uint8* buffer = nullptr;
  Uint32 length = 0;
  // The 1 makes SDL close the memory stream itself. The stream only points into bytes, which must
  // therefore live through the call.
  ASSERT_NE(SDL_LoadWAV_RW(SDL_RWFromConstMem(bytes.data(), int(bytes.size())), 1, &wav, &buffer, &length), nullptr)
      << SDL_GetError();
  EXPECT_EQ(wav.freq, kSoundRate);
  EXPECT_EQ(wav.channels, 1);
  EXPECT_EQ(wav.format, AUDIO_S16LSB);
  ASSERT_EQ(length, samples.size() * 2);
  const auto* pcm = reinterpret_cast<const int16_t*>(buffer);
  // With a scale of 32767, 0.5 becomes 16383.5 and must round to 16384, where cutting off would
  // give 16383. The range is symmetrical, so -32768 does not occur.
  const int16_t expected[] = {0, 16384, -16384, 32767, -32767, 32767, -32767};  // beyond +-1 is clipped
  for (size_t i = 0; i < samples.size(); ++i) EXPECT_EQ(pcm[i], expected[i]) << i;
  SDL_FreeWAV(buffer);
}

// Sums alpha, so a pixel the edge covers by half counts as half and the total approximates the
// area in pixels.
float InkArea(const Image& img) {
  float sum = 0;
  for (int y = 0; y < img.height(); ++y)
    for (int x = 0; x < img.width(); ++x) sum += img.At(x, y).a;
  return sum;
}

TEST(Shapes, CoverageMatchesTheAreaAndPolygonsIgnoreWinding) {
  Image circle(64, 64), box(64, 64);
  circle.Fill(Circle({32, 32}, 20), {1, 1, 1, 1});
  box.Fill(Box({32, 32}, {10, 5}), {1, 1, 1, 1});
  EXPECT_NEAR(InkArea(circle), 3.14159f * 400, 4);
  // Box takes half sizes: {10, 5} covers 20 by 10 pixels, so 200.
  EXPECT_NEAR(InkArea(box), 200, 0.5);
  EXPECT_EQ(circle.At(32, 32).a, 1.0f);
  EXPECT_EQ(circle.At(0, 0).a, 0.0f);

  Image cw(32, 32), ccw(32, 32);
  cw.Fill(Polygon({{4, 4}, {28, 4}, {16, 28}}), {1, 0, 0, 1});
  // The same three corners in the opposite order; a fill that depended on direction would come out
  // empty or different.
  ccw.Fill(Polygon({{16, 28}, {28, 4}, {4, 4}}), {1, 0, 0, 1});
  EXPECT_EQ(cw.Bytes(), ccw.Bytes());
  EXPECT_NEAR(InkArea(cw), 24 * 24 / 2.0f, 2);
}

// The atlas is drawn once for the whole suite and the tests only read it, so their order does not
// matter. SDL_ttf has to be initialized before the font is opened.
class Atlas : public ::testing::Test {
 protected:
  static void SetUpTestSuite() {
    ASSERT_EQ(TTF_Init(), 0);
    ASSERT_TRUE(DrawFontAtlas(std::string(QB_FONT_DIR) + "/DejaVuSansMono.ttf", atlas()));
  }
  static Image& atlas() {
    static Image img(kAtlasSize, kAtlasSize);
    return img;
  }
  // Takes coordinates within the glyph's cell; values outside it would read elsewhere in the
  // atlas. The threshold turns antialiased grey into a plain yes or no.
  static bool Lit(int code, int x, int y) { return atlas().At(GlyphLeft(code) + x, GlyphTop(code) + y).a > 0.5f; }
  // The lit places along one edge of a glyph: columns of the top or bottom row, rows of the left or right column.
  static std::set<int> Edge(int code, char side) {
    std::set<int> lit;
    const bool across = side == 't' || side == 'b';
    for (int i = 0; i < (across ? kGlyphW : kGlyphH); ++i) {
      // Holds one coordinate at the chosen edge while i runs along it.
      const int x = across ? i : (side == 'l' ? 0 : kGlyphW - 1), y = across ? (side == 't' ? 0 : kGlyphH - 1) : i;
      if (Lit(code, x, y)) lit.insert(i);
    }
    return lit;
  }
  // 8-connected pieces of ink in a glyph.
  static int Strokes(int code) {
    // A flood fill with its own stack: each unseen lit pixel starts a new piece, and the inner
    // loop marks whatever is connected to it.
    bool seen[kGlyphH][kGlyphW] = {};
    int pieces = 0;
    for (int y = 0; y < kGlyphH; ++y)
      for (int x = 0; x < kGlyphW; ++x) {
        if (seen[y][x] || !Lit(code, x, y)) continue;
        ++pieces;
        std::vector<std::pair<int, int>> todo{{x, y}};
        seen[y][x] = true;
        while (!todo.empty()) {
          auto [cx, cy] = todo.back();
          todo.pop_back();
          for (int dy = -1; dy <= 1; ++dy)
            for (int dx = -1; dx <= 1; ++dx) {
              const int nx = cx + dx, ny = cy + dy;
              // The bounds tests come first because seen and Lit may only be asked about places
              // inside the cell.
              if (nx < 0 || ny < 0 || nx >= kGlyphW || ny >= kGlyphH || seen[ny][nx] || !Lit(code, nx, ny)) continue;
              // Marked when pushed, not when popped, so a pixel with several lit neighbours enters
              // the stack once.
              seen[ny][nx] = true;
              todo.push_back({nx, ny});
            }
        }
      }
    return pieces;
  }
};

TEST_F(Atlas, BoxDrawingLinesMeetTheCellEdgesWhereNeighboursContinueThem) {
  // Columns for vertical lines, rows for horizontal ones. Neighbouring cells join only if they use
  // the same numbers, so a change here has to hold for the whole box-drawing range.
  const std::set<int> none, vSingle{3}, vDouble{2, 5}, hSingle{7}, hDouble{5, 9};
  for (int code = 0xB3; code <= 0xDA; ++code) {
    SCOPED_TRACE(code);
    for (char side : {'t', 'b'}) {
      const auto e = Edge(code, side);
      EXPECT_TRUE(e == none || e == vSingle || e == vDouble) << side;
    }
    for (char side : {'l', 'r'}) {
      const auto e = Edge(code, side);
      EXPECT_TRUE(e == none || e == hSingle || e == hDouble) << side;
    }
  }
  struct Known {
    int code;
    std::set<int> t, b, l, r;
    int strokes;  // separate pieces: a single line that pokes between two double lines would join them
  };
  const Known known[] = {
      {0xC9, none, vDouble, none, hDouble, 2},        // double down and right: two nested corners
      {0xD5, none, vSingle, none, hDouble, 1},        // single down, double right
      {0xD2, none, vDouble, hSingle, hSingle, 1},     // double down, single across
      {0xB6, vDouble, vDouble, hSingle, none, 2},     // double vertical, single left stopping at it
      {0xC7, vDouble, vDouble, none, hSingle, 2},     // double vertical, single right
      {0xCE, vDouble, vDouble, hDouble, hDouble, 4},  // double cross: four corners
      {0xB4, vSingle, vSingle, hSingle, none, 1},     // single vertical, single left
  };
  for (const Known& k : known) {
    SCOPED_TRACE(k.code);
    EXPECT_EQ(Edge(k.code, 't'), k.t);
    EXPECT_EQ(Edge(k.code, 'b'), k.b);
    EXPECT_EQ(Edge(k.code, 'l'), k.l);
    EXPECT_EQ(Edge(k.code, 'r'), k.r);
    // Edges alone cannot show where lines stop inside the cell. In 0xB6 the single line ends at
    // column 2, leaving column 5 a piece of its own; in 0xD2 it crosses above both verticals and
    // makes them one.
    EXPECT_EQ(Strokes(k.code), k.strokes);
  }
  // A double corner is two nested corners with nothing in between.
  EXPECT_TRUE(Lit(0xC9, 2, 5) && Lit(0xC9, 5, 9));
  // The gaps: between the two corners, above the inner one, between the two lines at the right
  // edge, and above the outer corner.
  EXPECT_FALSE(Lit(0xC9, 3, 7) || Lit(0xC9, 5, 7) || Lit(0xC9, 7, 7) || Lit(0xC9, 2, 3));
}

TEST_F(Atlas, ShadesGetDarkerAndLettersComeFromTheFont) {
  auto count = [](int code) {
    int n = 0;
    for (int y = 0; y < kGlyphH; ++y)
      for (int x = 0; x < kGlyphW; ++x) n += Lit(code, x, y);
    return n;
  };
  // The shades are exact dot patterns, rising by 32 lit pixels each.
  EXPECT_EQ(count(0xB0), 32);
  EXPECT_EQ(count(0xB1), 64);
  EXPECT_EQ(count(0xB2), 96);
  EXPECT_GT(count('A'), 12);
  EXPECT_GT(count(0x01), 12) << "the smiley symbol of code 1";
  EXPECT_EQ(Cp437ToUnicode(0x82), U'\u00E9');
  EXPECT_EQ(Cp437ToUnicode(0xE1), U'\u00DF');
  // Code 0x7F is a control character in ASCII but a house symbol in code page 437, so it cannot be
  // passed through unchanged.
  EXPECT_EQ(Cp437ToUnicode(0x7F), U'\u2302');
}

}  // namespace
}  // namespace qb::assetgen
