// CTRLR.h -- the controller glyphs (arrows, face buttons, combined pads): their pictures under
// "Textures/controller/", their squares on screen and their drawing. Used by the TV menus, the pause menu's TV
// page and, through LARGER and SIZE, by the game's controller hints (DrawTextures).
#pragma once

#include <memory>
#include <string_view>

#include "platform/Types.h"

namespace qb {

namespace platform {
class Texture2D;
}

struct CTRLR {
  static constexpr int DOWN = 0, LEFT = 1, RIGHT = 2, UP = 3;
  static constexpr int A = 4, B = 5, X = 6, Y = 7;
  static constexpr int UPDOWN = 8, LEFTRIGHT = 9, DPAD = 10;  // the combined glyphs, drawn larger
  static constexpr int kGlyphCount = 11;

  static constexpr float SIZE = 0.05f;   // a glyph's side as a fraction of the shorter screen side
  static constexpr float SIZE2 = 0.08f;  // the same for the combined glyphs
  static constexpr float LARGER = SIZE2 / SIZE;

  static constexpr const char* s_TextureFolder = "Textures/controller/";
  static std::string_view TextureName(int glyphNo);  // "controller_arrow_down", ...; "" out of range

  // The glyph's square centred on pos (GUI pixels): side = shorter screen side × SIZE (SIZE2 for 8 to 10).
  static platform::Rect GetRect(platform::Vector2 pos, int glyphNo);
  // Loaded on first use and kept for the run; null when the glyph number or the picture is missing.
  static std::shared_ptr<platform::Texture2D> GetTexture(int glyphNo);
  // In the GUI pass: the glyph, untinted, in GetRect(pos, glyphNo). The caller's tint is left as it was.
  static void GuiControllerButton(platform::Vector2 pos, int glyphNo);
};

}  // namespace qb
