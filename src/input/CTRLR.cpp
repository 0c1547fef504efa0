// CTRLR.cpp -- the glyph table and the glyphs' geometry.
#include "input/CTRLR.h"

#include <algorithm>
#include <string>

#include "platform/device/Screen.h"
#include "platform/gui/Gui.h"
#include "platform/io/Resources.h"

namespace qb {

namespace {

// Indexed by glyph number, so the order must follow the constants DOWN = 0 to DPAD = 10; a swapped
// pair would show the wrong picture without any error.
constexpr std::string_view kTextureNames[CTRLR::kGlyphCount] = {
    "controller_arrow_down",   "controller_arrow_left",      "controller_arrow_right", "controller_arrow_up",
    "controller_button_a",     "controller_button_b",        "controller_button_x",    "controller_button_y",
    "controller_combo_updown", "controller_combo_leftright", "controller_combo_dpad",
};

bool Valid(int glyphNo) { return glyphNo >= 0 && glyphNo < CTRLR::kGlyphCount; }

// Taking the shorter side keeps a glyph the same size when the screen turns: 1920x1080 and
// 1080x1920 both give 1080.
float ShorterScreenSide() {
  return static_cast<float>(std::min(platform::Screen::width(), platform::Screen::height()));
}

}  // namespace

std::string_view CTRLR::TextureName(int glyphNo) { return Valid(glyphNo) ? kTextureNames[glyphNo] : ""; }

platform::Rect CTRLR::GetRect(platform::Vector2 pos, int glyphNo) {
  // The combined glyphs are told apart by number alone, so they must stay last. With a shorter
  // side of 1000, A gets 50 pixels and DPAD 80, which puts the left edge at pos.x - 40.
  const float side = ShorterScreenSide() * (glyphNo >= UPDOWN ? SIZE2 : SIZE);
  return {pos.x - side / 2, pos.y - side / 2, side, side};
}

// The resource loader keeps every texture it loaded, so this is the glyphs' cache.
std::shared_ptr<platform::Texture2D> CTRLR::GetTexture(int glyphNo) {
  if (!Valid(glyphNo)) return nullptr;
  return platform::Resources::LoadTexture(std::string(s_TextureFolder) + std::string(kTextureNames[glyphNo]));
}

void CTRLR::GuiControllerButton(platform::Vector2 pos, int glyphNo) {
  // Gui::color is shared by later drawing, so it is put back below.
  const platform::Color tint = platform::Gui::color;
  platform::Gui::color = platform::Color::White();
  platform::Gui::DrawTexture(GetRect(pos, glyphNo), GetTexture(glyphNo));
  platform::Gui::color = tint;
}

}  // namespace qb
