// TvControllerHintsTest.cpp -- on a TV every screen says which controller button does what: the glyphs of the
// quit screen's answers, the main menu's details strip and its options column, each at its place.
#include <gtest/gtest.h>

#include <array>
#include <cmath>
#include <functional>
#include <string>
#include <vector>

#include "MainMenuFixture.h"
#include "input/CTRLR.h"
#include "persistence/SETTINGS.h"
#include "platform/gui/Gui.h"
#include "screens/mainmenu.h"
#include "ui/MR.h"

namespace qb {
namespace {

using platform::Rect;
using platform::Vector2;

struct Glyph {
  int glyphNo;
  Vector2 centre;
};

// Every glyph centred (within half a pixel) where it is due, in the last GUI pass.
void ExpectGlyphsDrawn(const std::vector<Glyph>& glyphs, const std::string& screen) {
  for (const Glyph& glyph : glyphs) {
    bool found = false;
    for (const auto& item : platform::Gui::LastPassItems()) {
      if (item.texture != CTRLR::GetTexture(glyph.glyphNo)) continue;
      const Vector2 c = item.rect.center();
      found |= std::abs(c.x - glyph.centre.x) < 0.5f && std::abs(c.y - glyph.centre.y) < 0.5f;
    }
    EXPECT_TRUE(found) << screen << ": glyph " << CTRLR::TextureName(glyph.glyphNo) << " at " << glyph.centre.x << ","
                       << glyph.centre.y;
  }
}

// Four glyphs one h apart, centred on r's centre.
std::vector<Glyph> GlyphRow(const Rect& r, std::array<int, 4> glyphs) {
  std::vector<Glyph> row;
  for (int i = 0; i < 4; ++i) row.push_back({glyphs[i], {r.center().x + (i - 1.5f) * r.height, r.center().y}});
  return row;
}

// The details strip's four glyphs: the strip is the panel's bottom 0.15 of its width, moved up by half that and
// made 1.5 times as tall.
std::vector<Glyph> StripGlyphs() {
  const Rect panel = mainmenu::instance()->r_appdetails;
  const float dh = 0.15f * panel.width;
  const Rect strip{panel.x, panel.yMax() - dh - dh / 2, panel.width, 1.5f * dh};
  return GlyphRow(strip, {CTRLR::LEFT, CTRLR::UP, CTRLR::DOWN, CTRLR::A});
}

class TvControllerHints : public testing::MainMenuFixture {};

TEST_F(TvControllerHints, EachTvScreenDrawsItsGlyphsAtTheirPlaces) {
  struct Case {
    const char* screen;
    std::function<void()> open;
    std::function<std::vector<Glyph>()> glyphs;
  };
  const Case cases[] = {
      {"quit screen",
       [this] {
         Boot({.width = 1920, .height = 1080, .device = "tv"});
         h().LoadScene("quitapp");
         h().Step(2);
       },
       [] {
         const Rect no = MR::SR(0.2f, 0.85f, 0.2f, 0.1f), yes = MR::SR(0.6f, 0.85f, 0.2f, 0.1f);
         return std::vector<Glyph>{{CTRLR::B, {no.x, no.center().y}}, {CTRLR::A, {yes.x, yes.center().y}}};
       }},
      {"game list, the demo",
       [this] {
         Open({.width = 1920, .height = 1080, .device = "tv"}, {"Alpha", "Bolt"});
         h().Step(1);
       },
       StripGlyphs},
      {"game list, the game's text",
       [this] {
         Open({.width = 1920, .height = 1080, .device = "tv"}, {"Alpha", "Bolt"});
         SETTINGS::SetDetailsType(static_cast<int>(DetailsType::APPINFO));
         h().Step(1);
       },
       StripGlyphs},
      {"options column",
       [this] {
         Open({.width = 1920, .height = 1080, .device = "tv"}, {"Alpha", "Bolt"});
         mainmenu::instance()->mainmenuColumn = mainmenu::MainmenuColumn::OptionsList;
         h().Step(2);
       },
       [] {
         Rect row3 = MR::FR(0.01f, 0.2f, 0.2f, 0.08f);
         row3.y += 3.3f * row3.height;
         return GlyphRow(row3, {CTRLR::UP, CTRLR::DOWN, CTRLR::A, CTRLR::RIGHT});
       }},
  };
  for (const Case& c : cases) {
    c.open();
    ExpectGlyphsDrawn(c.glyphs(), c.screen);
  }
}

}  // namespace
}  // namespace qb
