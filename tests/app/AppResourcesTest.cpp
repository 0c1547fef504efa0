// AppResourcesTest.cpp -- the built resource folder holds every picture, material, skin picture, font atlas and
// sound that the shell and the games name, and each loads through the platform's own loaders.
#include <gtest/gtest.h>

#include <algorithm>
#include <cmath>
#include <filesystem>
#include <fstream>
#include <sstream>

#include "platform/audio/AudioClip.h"
#include "platform/gui/GuiStyle.h"
#include "platform/io/Log.h"
#include "platform/io/Resources.h"
#include "platform/render/Material.h"
#include "platform/render/Texture2D.h"
#include "support/Harness.h"

namespace qb::platform {
namespace {

namespace fs = std::filesystem;

// The shell's fixed pictures, the pad and ring pictures, the controller glyphs and the skin's buttons, with the
// least size of their longer side (icons and buttons must stay sharp on a 1080p screen).
struct NamedPicture {
  const char* path;
  // Compared with the longer side alone, so a 256 by 64 picture meets a minimum of 256.
  int minSide;
};
constexpr NamedPicture kPictures[] = {
    {"Textures/uibuttons/20130208_directional_blank", 256}, {"Textures/uibuttons/20131202_touchbox_256x64", 256},
    {"Textures/uibuttons/20131202_touchbox_512x64", 512},   {"Textures/uibuttons/20131203_pure_arrow_up", 256},
    {"Textures/uibuttons/20151126_outward_arrows", 256},    {"Textures/uibuttons/20151122_diagonal_hashes", 256},
    {"Textures/uibuttons/20170609_analog_xy1", 256},        {"Textures/uibuttons/20140707_rect_rounded25", 256},
    {"Textures/white32x32", 32},                            {"Textures/uibuttons/facebook_256", 256},
    {"Textures/uibuttons/twitter_256", 256},                {"Textures/uibuttons/20160228_gamecenter", 256},
    {"Textures/uibuttons/locked", 256},                     {"Textures/smiley", 256},
    {"Textures/labels/new_cropped+3", 256},                 {"Textures/labels/arrow_triple_64x64_up", 256},
    {"Textures/labels/arrow_triple_64x64_down", 256},       {"Textures/uibuttons/20140317_pause_icon", 256},
    {"Textures/uibuttons/20171114_toggle_size", 256},       {"Textures/uibuttons/20171114_play_button", 256},
    {"Textures/uibuttons/20150221_camera_gizmo_solid", 256}, {"Textures/uibuttons/20150221_camera_gizmo_x", 256},
    {"Textures/zelk_and_dog", 256},                         {"Textures/uibuttons/20140704_4way_dpad_squared", 256},
    {"Textures/uibuttons/20140704_8way_dpad_rounded", 256}, {"Textures/uibuttons/20130926_button_ring", 256},
    {"Textures/controller/controller_arrow_down", 256},     {"Textures/controller/controller_arrow_left", 256},
    {"Textures/controller/controller_arrow_right", 256},    {"Textures/controller/controller_arrow_up", 256},
    {"Textures/controller/controller_button_a", 256},       {"Textures/controller/controller_button_b", 256},
    {"Textures/controller/controller_button_x", 256},       {"Textures/controller/controller_button_y", 256},
    {"Textures/controller/controller_combo_updown", 256},   {"Textures/controller/controller_combo_leftright", 256},
    {"Textures/controller/controller_combo_dpad", 256},     {"Textures/gui/button_normal", 24},
    {"Textures/gui/button_hover", 24},                      {"Textures/gui/button_active", 24},
};

// GoogleTest builds this fixture anew for each test, so no test inherits another's harness.
class AppResources : public ::testing::Test {
 protected:
  testing::Harness h{{.width = 64, .height = 64}};
  // The sound test puts this folder in front of its clip paths itself; pictures and materials are
  // asked for by resource name alone.
  const std::string root = QB_TEST_RESOURCES_DIR;
};

// Pixels at the two ends of the alpha range. A half-transparent one, say alpha 128, counts in
// neither, so the two need not add up to the picture's size.
struct Coverage {
  int opaque = 0, clear = 0;
};
Coverage CoverageOf(const Texture2D& t) {
  Coverage c;
  for (const Color32& p : t.GetPixels32()) c.opaque += p.a == 255, c.clear += p.a == 0;
  return c;
}

TEST_F(AppResources, EveryNamedPictureLoadsAndShowsSomething) {
  // Opened before the first load, so that a complaint logged by any picture in the loop reaches
  // the check at the end.
  Log::Capture log;
  for (const auto& pic : kPictures) {
    SCOPED_TRACE(pic.path);
    auto t = Resources::LoadTexture(pic.path);
    // A missing picture ends the whole test here, because the lines below dereference it; the
    // EXPECT checks let the loop go on to the next picture.
    ASSERT_NE(t, nullptr);
    EXPECT_GE(std::max(t->width(), t->height()), pic.minSide);
    const Coverage c = CoverageOf(*t);
    EXPECT_GT(c.opaque, 0) << "nothing fully drawn";
  }
  // The message after << is evaluated only when the check fails, so front() is not called on an
  // empty list.
  EXPECT_TRUE(log.Lines().empty()) << log.Lines().front().text;
}

TEST_F(AppResources, RoundPicturesAreTransparentOutsideTheirShapeAndTheWhiteTextureIsSolid) {
  // Pictures drawn stretched over a rectangle or turned about its centre must leave their corners clear.
  for (const char* path : {"Textures/uibuttons/20130208_directional_blank", "Textures/uibuttons/20130926_button_ring",
                           "Textures/smiley", "Textures/controller/controller_button_a",
                           "Textures/uibuttons/20140704_8way_dpad_rounded"}) {
    SCOPED_TRACE(path);
    auto t = Resources::LoadTexture(path);
    ASSERT_NE(t, nullptr);
    // The first element spells out std::pair to fix the list's type; the bare braces after it
    // convert to that. The last pixel is at size minus one, so a 256 by 256 picture is read at 0
    // and 255.
    for (auto [x, y] : {std::pair{0, 0}, {t->width() - 1, 0}, {0, t->height() - 1}, {t->width() - 1, t->height() - 1}})
      EXPECT_EQ(t->GetPixel(x, y).a, 0) << x << "," << y;
  }
  auto white = Resources::LoadTexture("Textures/white32x32");
  ASSERT_NE(white, nullptr);
  // ASSERT stops at the first wrong pixel instead of reporting each one. The parentheses round
  // Color32 keep the macro from splitting its arguments at the commas inside the braces.
  for (const Color32& p : white->GetPixels32()) ASSERT_EQ(p, (Color32{255, 255, 255, 255}));
}

TEST_F(AppResources, MaterialsLoadWithTheBlendingTheSurfacesNeed) {
  Log::Capture log;
  struct Case {
    const char* path;
    BlendMode blend;
    bool textured;
  };
  for (const Case& c : {Case{"Materials/Unlit", BlendMode::Opaque, false},
                        Case{"Textures/dimming_material", BlendMode::Alpha, false},
                        Case{"TextMode/foreground_mtl", BlendMode::VertexColorTexture, true},
                        Case{"TextMode/background_mtl", BlendMode::VertexColor, false}}) {
    SCOPED_TRACE(c.path);
    auto m = Material::Load(c.path);
    ASSERT_NE(m, nullptr);
    EXPECT_EQ(m->blend, c.blend);
    // Both sides are bools, so a texture on a material that should have none fails just as a
    // missing one does.
    EXPECT_EQ(m->mainTexture != nullptr, c.textured);
  }
  EXPECT_FALSE(log.Contains("MATERIAL")) << log.Lines().front().text;
  EXPECT_FALSE(log.Contains("RESOURCES"));
  // This compares pointers, not pixels: the material must share the very texture object that
  // Resources hands out for the font, not hold a second copy.
  EXPECT_EQ(Material::Load("TextMode/foreground_mtl")->mainTexture, Resources::LoadTexture("TextMode/font_cp437"));
}

TEST_F(AppResources, SkinButtonsHavePicturesWiderThanTheirNineSliceBorder) {
  Log::Capture log;
  const GuiSkin& skin = GuiSkin::Base();
  EXPECT_FALSE(log.Contains("GUI:"));
  for (const GuiStyleState* state : {&skin.button.normal, &skin.button.hover, &skin.button.active}) {
    ASSERT_NE(state->background, nullptr);
    const RectOffset& b = skin.button.border;
    // Strictly greater, so at least one column is left between the borders to stretch: borders of
    // 8 and 8 need a width of 17 or more.
    EXPECT_GT(state->background->width(), b.left + b.right);
    EXPECT_GT(state->background->height(), b.top + b.bottom);
  }
  EXPECT_EQ(skin.button.fallback, GuiFallbackFrame::None);
  EXPECT_NE(skin.button.normal.background, skin.button.active.background);
}

// Atlas pixel (x, y) counted from the image's top-left; textures keep the image's bottom row as row 0.
Color32 AtlasPixel(const Texture2D& t, int x, int y) { return t.GetPixel(x, t.height() - 1 - y); }
// 24 glyphs to a row, 10 pixels apart and 8 wide, which leaves 2 clear columns between neighbours.
// 'A' is code 65: column 65 % 24 = 17, so its left edge is 180.
int GlyphLeft(int code) { return 10 + 10 * (code % 24); }
// Rows are 18 apart for glyphs 16 tall. 'A' is in row 65 / 24 = 2, so its top is 46; the last
// code, 255, is in row 10 and ends at pixel row 205, inside the 256.
int GlyphTop(int code) { return 10 + 18 * (code / 24); }

TEST_F(AppResources, FontAtlasHoldsWhiteGlyphsInTheirBoxesAndNothingBetween) {
  auto atlas = Resources::LoadTexture("TextMode/font_cp437");
  ASSERT_NE(atlas, nullptr);
  ASSERT_EQ(atlas->width(), 256);
  ASSERT_EQ(atlas->height(), 256);
  // One flag per atlas pixel, row by row from the top, the same way up as AtlasPixel counts; the
  // index is y * 256 + x in both loops.
  std::vector<bool> inBox(256 * 256, false);
  for (int c = 0; c < 256; ++c)
    for (int y = 0; y < 16; ++y)
      for (int x = 0; x < 8; ++x) inBox[size_t(GlyphTop(c) + y) * 256 + size_t(GlyphLeft(c) + x)] = true;
  // Totals are gathered first and checked once, so a bad atlas gives two numbers and not thousands
  // of failures.
  int strayPixels = 0, tintedPixels = 0;
  for (int y = 0; y < 256; ++y)
    for (int x = 0; x < 256; ++x) {
      const Color32 p = AtlasPixel(*atlas, x, y);
      // Any alpha above 0 counts as ink here, so even a faint smoothed edge in a gap fails.
      if (p.a && !inBox[size_t(y) * 256 + size_t(x)]) ++strayPixels;
      if (p.a && (p.r != 255 || p.g != 255 || p.b != 255)) ++tintedPixels;
    }
  EXPECT_EQ(strayPixels, 0) << "ink outside the glyph boxes would bleed into neighbouring cells";
  EXPECT_EQ(tintedPixels, 0) << "glyphs must be white so the vertex colour tints them";

  // Counts the fully opaque pixels of one glyph's box, from 0 to 128; partly transparent ones are
  // left out.
  auto count = [&](int code) {
    int n = 0;
    for (int y = 0; y < 16; ++y)
      for (int x = 0; x < 8; ++x) n += AtlasPixel(*atlas, GlyphLeft(code) + x, GlyphTop(code) + y).a == 255;
    return n;
  };
  EXPECT_GT(count('A'), 10);
  EXPECT_EQ(count(' '), 0);
  EXPECT_EQ(count(0), 0);
  EXPECT_EQ(count(0xDB), 8 * 16) << "the full block fills its cell";
  EXPECT_EQ(count(0xDC), 8 * 8) << "the lower half block";
  // Lines reach the cell's edges so that neighbouring cells join: horizontal across, vertical top to bottom.
  for (int code : {0xC4, 0xC5, 0xCD}) {
    SCOPED_TRACE(code);
    EXPECT_EQ(AtlasPixel(*atlas, GlyphLeft(code), GlyphTop(code) + (code == 0xCD ? 5 : 7)).a, 255);
    EXPECT_EQ(AtlasPixel(*atlas, GlyphLeft(code) + 7, GlyphTop(code) + (code == 0xCD ? 5 : 7)).a, 255);
  }
  for (int code : {0xB3, 0xC5}) {
    // Column 3 carries the vertical stroke. The cross 0xC5 is in both lists, so all four of its
    // arms are checked.
    EXPECT_EQ(AtlasPixel(*atlas, GlyphLeft(code) + 3, GlyphTop(code)).a, 255);
    EXPECT_EQ(AtlasPixel(*atlas, GlyphLeft(code) + 3, GlyphTop(code) + 15).a, 255);
  }
}

// Every name the games list in their sounds.txt, families expanded ("coin#3" gives coin1..coin3).
std::vector<std::string> GameSoundNames() {
  std::vector<std::string> names;
  for (const auto& dir : fs::directory_iterator(fs::path(QB_SOURCE_DIR) / "games")) {
    // An entry without a sounds.txt gives a stream that failed to open; getline then returns false
    // at once and the entry adds no names.
    std::ifstream in(dir.path() / "sounds.txt");
    for (std::string line; std::getline(in, line);) {
      std::istringstream words(line);
      std::string name;
      // Only the line's first word is used. A blank line yields no word, and the || stops before
      // name[0] is read.
      if (!(words >> name) || name[0] == '#') continue;
      // A leading '#' was skipped above as a comment, so one found here stands after at least one
      // character of the family's name.
      const auto hash = name.find('#');
      if (hash == std::string::npos) {
        names.push_back(name);
        continue;
      }
      // For "coin#3" the '#' is at 4 and the count is read from 5 on. std::stoi throws when no
      // number follows, which fails the test that called this.
      const int members = std::stoi(name.substr(hash + 1));
      for (int k = 1; k <= members; ++k) names.push_back(name.substr(0, hash) + std::to_string(k));
    }
  }
  return names;
}

TEST_F(AppResources, EverySoundIsAShortCleanMonoClipThatStartsAndEndsInSilence) {
  std::vector<std::string> paths = {"Sounds/ackbeep", "Sounds/20140901_yeah", "Synth/synth_click_1"};
  const auto games = GameSoundNames();
  // Without this check an empty list would let the test pass on the three fixed sounds alone.
  ASSERT_FALSE(games.empty());
  for (const auto& n : games) paths.push_back("Sounds/" + n);
  Log::Capture log;
  for (const auto& path : paths) {
    SCOPED_TRACE(path);
    auto clip = AudioClip::Load(root + "/" + path);
    ASSERT_NE(clip, nullptr);
    EXPECT_EQ(clip->channels(), 1);
    EXPECT_GT(clip->samples(), 0);
    EXPECT_LT(clip->length(), 2.0f);
    const auto& s = clip->data();
    float peak = 0;
    // The largest distance from zero in either direction: a sample of -0.8 counts as 0.8.
    for (float v : s) peak = std::max(peak, std::fabs(v));
    EXPECT_GT(peak, 0.1f) << "silent";
    EXPECT_LE(peak, 1.0f);
    // rfind with position 0 can match only at the start, so this is a prefix test. Loops have
    // passed the checks above and skip just the two on their ends.
    if (path.rfind("Sounds/loop_", 0) == 0) continue;  // loops run on from end to start instead
    EXPECT_LT(std::fabs(s.front()), 0.01f) << "a click at the start";
    EXPECT_LT(std::fabs(s.back()), 0.01f) << "a click at the end";
  }
  EXPECT_TRUE(log.Lines().empty());
}

TEST_F(AppResources, AudioFolderListingFindsTheGeneratedClips) {
  // The sound player preloads the folder by listing it, so the clips must sit directly inside "Sounds".
  const auto files = Resources::List("Sounds");
  for (const char* name : {"ackbeep.wav", "20140901_yeah.wav"})
    EXPECT_NE(std::find(files.begin(), files.end(), name), files.end()) << name;
}

}  // namespace
}  // namespace qb::platform
