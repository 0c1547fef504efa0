// GuiDraw.h -- one entry of the GUI's draw list and the code that puts the sorted list on the renderer
// (textured quads through SDL_RenderGeometry, so any matrix works). Only the Gui uses it.
#pragma once

#include <SDL_render.h>

#include <cstdint>
#include <memory>
#include <optional>
#include <string_view>
#include <vector>

#include "platform/gui/Gui.h"

namespace qb::platform::guitext {
struct TextBlock;
}

namespace qb::platform::Gui::draw {

enum class Look { Normal, Hover, Active };

struct Command {
  Rect local;        // the call's rectangle after scroll offsets, before the matrix
  Matrix2D matrix;
  Color tint = Color::White();
  int order = 0;     // call order within the pass
  bool clipped = false;
  Rect clip;         // on screen
  // Texture draws and picture buttons:
  std::shared_ptr<Texture2D> texture;
  Rect uv{0, 0, 1, 1};
  bool alphaBlend = true;
  // Labels and text buttons:
  bool hasText = false;
  int fontSize = 14;
  TextAnchor alignment = TextAnchor::UpperLeft;
  bool wordWrap = false;
  Color textColor = Color::White();
  RectOffset padding, border;
  std::shared_ptr<Texture2D> background;
  GuiFallbackFrame fallback = GuiFallbackFrame::None;
  Look look = Look::Normal;
};

// The wrap width a style gets in a rectangle of this width (0: no wrapping); CalcHeight uses the same.
int WrapWidth(bool wordWrap, const RectOffset& padding, float rectWidth);

// The laid-out text of a text command, from the text cache (which marks it used this pass).
guitext::TextBlock& LayoutOf(const Command& c, std::string_view text);

// The screen pixels a command may touch (its rectangle and its text's, through its matrix, within its clip).
Rect ScreenBounds(const Command& c, const std::string& text);

// The place in order of the topmost command that paints every pixel of part opaquely, if any.
std::optional<size_t> TopmostCover(const Command* commands, const std::vector<int>& order, const SDL_Rect& part);

// The place in order of the topmost command that paints every pixel of screen in one colour, if that colour is
// see-through (a veil: what lies under it shows, dimmed); none when that command is opaque or clear.
std::optional<size_t> TopmostVeil(const Command* commands, const std::vector<int>& order, const SDL_Rect& screen);

// Draws commands[order[from]], commands[order[from + 1]], ... up to order[to - 1] in that order; items holds their
// texts. With frameClip, only inside it, and from the topmost command that paints all of it.
void Execute(SDL_Renderer* renderer, const Command* commands, const GuiItem* items, const std::vector<int>& order,
             const SDL_Rect* frameClip = nullptr, size_t from = 0, size_t to = SIZE_MAX);

}  // namespace qb::platform::Gui::draw
