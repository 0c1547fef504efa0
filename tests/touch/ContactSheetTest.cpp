// ContactSheetTest.cpp -- every scheme on a 1080 × 1920 phone and a 2048 × 1536 landscape tablet, in a round
// of the real library's input lab: no control overlaps another, and on the phone none reaches into the
// picture; every game's own scheme on the phone stays below its picture too. With QB_TOUCH_SHEETS set to a
// folder, each layout's screenshot and one contact sheet per screen are written there for people to look
// at (tests/touch/contact_sheets.sh does that).
#include <SDL.h>
#include <SDL_image.h>
#include <SDL_ttf.h>
#include <gtest/gtest.h>

#include <cstdlib>
#include <string>
#include <vector>

#include "bridge/ControlSchemes.h"
#include "bridge/ProductConfiguration.h"
#include "bridge/dispatcher1.h"
#include "platform/device/Screen.h"
#include "platform/io/NativeLibrary.h"
#include "platform/scene/SceneManager.h"
#include "platform/scene/SceneObject.h"
#include "play/STATE.h"
#include "play/test1.h"
#include "support/Harness.h"
#include "support/HarnessInput.h"
#include "touch/UIButtonAnalog.h"
#include "touch/UIButtonFactory.h"
#include "touch/VAButton.h"
#include "touch/uiButton.h"
#include "touch/uiButtonNWay.h"
#include "touch/uiButtonStroke.h"

namespace qb {
namespace {

using platform::Rect;

struct Shape {
  int w, h;
  int columns;
};

// Where each play control draws (a stick: the area its label and ring take).
std::vector<std::pair<std::string, Rect>> DrawnControls() {
  std::vector<std::pair<std::string, Rect>> out;
  platform::SceneObject* c = STATE::CurrentUIButtons;
  if (!c) return out;
  for (uiButton* b : c->GetComponents<uiButton>())
    if (!b->ReverseSensePlayingFlag) out.push_back({b->txt, b->r});
  for (uiButtonNWay* p : c->GetComponents<uiButtonNWay>()) out.push_back({"pad", p->r});
  for (uiButtonStroke* s : c->GetComponents<uiButtonStroke>()) out.push_back({"stroke", s->r});
  for (UIButtonAnalogBase* a : c->GetComponents<UIButtonAnalogBase>()) out.push_back({"slider", a->r});
  for (VAButton* v : c->GetComponents<VAButton>()) out.push_back({"stick", v->r_downable});
  return out;
}

float Overlap(const Rect& a, const Rect& b) {
  const float w = std::min(a.x + a.width, b.x + b.width) - std::max(a.x, b.x);
  const float h = std::min(a.y + a.height, b.y + b.height) - std::max(a.y, b.y);
  return w > 0.5f && h > 0.5f ? w * h : 0;
}

void ExpectApart(const std::vector<std::pair<std::string, Rect>>& controls) {
  for (size_t i = 0; i < controls.size(); ++i)
    for (size_t j = i + 1; j < controls.size(); ++j)
      EXPECT_EQ(Overlap(controls[i].second, controls[j].second), 0) << controls[i].first << " / " << controls[j].first;
}

// The picture's lowest row in GUI pixels.
float PictureBottom() { return static_cast<float>(platform::Screen::height()) - STATE::PresentationScreenBottom; }

// Starts play of the game with this SKU from the real library; false when it is not there.
bool StartGame(testing::Harness& h, const std::string& sku) {
  if (!platform::NativeLibrary::LoadFrom(QB_DOZADUD_PATH)) return false;
  ProductConfiguration::EnableAllApps = true;
  const auto& games = dispatcher1::AllEnabledGames();
  for (size_t i = 0; i < games.size(); ++i)
    if (games[i]->appsku == sku) dispatcher1::set_currentgameindex(static_cast<int>(i));
  if (dispatcher1::currentgamesku() != sku) return false;
  platform::SceneRegistry::Register(test1::kSceneName, test1::BuildScene);
  h.LoadScene(test1::kSceneName);
  h.Step(20);
  return true;
}

/*
 * The sheet: the screenshots a quarter size in rows, each with its scheme's name under it. Pixels come
 * straight from the headless frame, so nothing but SDL is needed to write it.
 */
class Sheet {
 public:
  Sheet(const Shape& s, int count) : tileW_(s.w / 4), tileH_(s.h / 4), columns_(s.columns) {
    const int rows = (count + columns_ - 1) / columns_;
    surface_ = SDL_CreateRGBSurfaceWithFormat(0, columns_ * tileW_, rows * (tileH_ + kLabel), 32, SDL_PIXELFORMAT_RGBA32);
    SDL_FillRect(surface_, nullptr, SDL_MapRGBA(surface_->format, 40, 40, 48, 255));
    font_ = TTF_OpenFont((std::string(QB_TEST_RESOURCES_DIR) + "/Fonts/DejaVuSans.ttf").c_str(), 20);
  }
  ~Sheet() {
    if (font_) TTF_CloseFont(font_);
    SDL_FreeSurface(surface_);
  }
  void Add(testing::Harness& h, const std::string& label) {
    const int x0 = (n_ % columns_) * tileW_, y0 = (n_ / columns_) * (tileH_ + kLabel);
    ++n_;
    auto* pixels = static_cast<uint32_t*>(surface_->pixels);
    const int pitch = surface_->pitch / 4;
    for (int y = 0; y < tileH_; ++y)
      for (int x = 0; x < tileW_; ++x) {
        const platform::Color32 c = h.PixelAt(x * 4 + 2, y * 4 + 2);
        pixels[(y0 + y) * pitch + x0 + x] = SDL_MapRGBA(surface_->format, c.r, c.g, c.b, 255);
      }
    if (!font_) return;
    if (SDL_Surface* text = TTF_RenderUTF8_Blended(font_, label.c_str(), {235, 235, 235, 255})) {
      SDL_Rect at{x0 + (tileW_ - text->w) / 2, y0 + tileH_ + 4, text->w, text->h};
      SDL_BlitSurface(text, nullptr, surface_, &at);
      SDL_FreeSurface(text);
    }
  }
  bool Save(const std::string& path) const { return IMG_SavePNG(surface_, path.c_str()) == 0; }

 private:
  static constexpr int kLabel = 30;
  int tileW_, tileH_, columns_, n_ = 0;
  SDL_Surface* surface_ = nullptr;
  TTF_Font* font_ = nullptr;
};

class ContactSheet : public ::testing::TestWithParam<Shape> {};

TEST_P(ContactSheet, EverySchemeKeepsItsControlsApartAndOffThePicture) {
  const Shape shape = GetParam();
  const char* dir = std::getenv("QB_TOUCH_SHEETS");
  testing::Harness h({.width = shape.w, .height = shape.h, .device = "touch", .platform = platform::PlatformKind::Android});
  ASSERT_TRUE(StartGame(h, "test")) << platform::NativeLibrary::Error();
  testing::TapAtGui(h, {shape.w - 50.0f, shape.h - 50.0f});  // OK, in the bottom right corner
  h.Step(10);
  ASSERT_TRUE(STATE::playing) << "the input lab did not start on OK";
  const bool portrait = shape.h > shape.w;
  Sheet sheet(shape, ControlSchemes::Count());
  const std::string size = std::to_string(shape.w) + "x" + std::to_string(shape.h);
  for (int which = 0; which < ControlSchemes::Count(); ++which) {
    const std::string name = ControlSchemes::GetName(which);
    SCOPED_TRACE(name);
    dispatcher1::currentgame()->SetCurrentControlSchemeNo(which);
    UIButtonFactory::MakeAppropriateControls();
    h.Step(dir ? 30 : 1);
    const auto controls = DrawnControls();
    ExpectApart(controls);
    if (portrait) {
      for (const auto& [what, r] : controls) EXPECT_GE(r.y, PictureBottom()) << what;
    }
    if (dir) {
      h.Screenshot(std::string(dir) + "/" + name + "_" + size + ".png");
      sheet.Add(h, name);
    }
  }
  if (dir) {
    EXPECT_TRUE(sheet.Save(std::string(dir) + "/touch_" + size + ".png"));
  }
}

INSTANTIATE_TEST_SUITE_P(Screens, ContactSheet, ::testing::Values(Shape{1080, 1920, 7}, Shape{2048, 1536, 6}),
                         [](const auto& info) { return std::to_string(info.param.w) + "x" + std::to_string(info.param.h); });

struct GameScheme {
  const char* sku;
  const char* portrait;   // on a 1080 × 1920 phone, tall enough for the big pads
  const char* landscape;  // on a 2048 × 1536 tablet
};

class OwnScheme : public ::testing::TestWithParam<GameScheme> {};

TEST_P(OwnScheme, EachGameGetsItsPreferredSchemeBelowItsPictureOnAPhone) {
  const GameScheme& c = GetParam();
  {
    testing::Harness tablet({.width = 2048, .height = 1536, .device = "touch", .platform = platform::PlatformKind::Android});
    ASSERT_TRUE(StartGame(tablet, c.sku)) << platform::NativeLibrary::Error();
    EXPECT_EQ(ControlSchemes::GetName(dispatcher1::currentgame()->CurrentControlSchemeNo()), c.landscape);
  }
  testing::Harness h({.width = 1080, .height = 1920, .device = "touch", .platform = platform::PlatformKind::Android});
  ASSERT_TRUE(StartGame(h, c.sku)) << platform::NativeLibrary::Error();
  EXPECT_EQ(ControlSchemes::GetName(dispatcher1::currentgame()->CurrentControlSchemeNo()), c.portrait);
  const auto controls = DrawnControls();
  ASSERT_FALSE(controls.empty());
  ExpectApart(controls);
  for (const auto& [what, r] : controls) EXPECT_GE(r.y, PictureBottom()) << what;
}

INSTANTIATE_TEST_SUITE_P(RealLibrary, OwnScheme,
                         ::testing::Values(GameScheme{"glim", "lr1", "lr1"}, GameScheme{"brov", "absfull", "strk-lr+1"},
                                           GameScheme{"zess", "lr1", "lr1"}, GameScheme{"qrv", "edge2", "edge2"},
                                           GameScheme{"moxtide", "v-analog", "v-analog"},
                                           GameScheme{"lurn", "lunar1", "lunar1"},
                                           GameScheme{"pondrel", "arcfull", "arcfull"},
                                           GameScheme{"qdx", "keypadbig+2", "keypad+2"},
                                           GameScheme{"test", "dpad8big+2", "dpad8+2"}),
                         [](const auto& info) { return std::string(info.param.sku); });

}  // namespace
}  // namespace qb
