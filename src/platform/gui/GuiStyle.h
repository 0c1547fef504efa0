// GuiStyle.h -- how the immediate-mode GUI draws a piece of text and its background, and the GUI skin
// (resource "GUISkins/SKINBASE") that names the font and the button pictures. OurStyles builds its families
// from these; screens copy a style when they need a variant.
#pragma once

#include <memory>
#include <string>

#include "platform/Types.h"

namespace qb::platform {

class Texture2D;

enum class TextAnchor {
  UpperLeft, UpperCenter, UpperRight,
  MiddleLeft, MiddleCenter, MiddleRight,
  LowerLeft, LowerCenter, LowerRight,
};

struct RectOffset {
  int left = 0, right = 0, top = 0, bottom = 0;
  friend bool operator==(RectOffset, RectOffset) = default;
};

// One look of a style: the background picture (shared, may be null) and the text colour.
struct GuiStyleState {
  std::shared_ptr<Texture2D> background;
  Color textColor = Color::White();
};

// A plain frame drawn when a style wants a background but has no picture (the skin's pictures are missing).
enum class GuiFallbackFrame { None, Button };

struct GuiStyle {
  int fontSize = 14;                             // pixels
  TextAnchor alignment = TextAnchor::UpperLeft;
  bool wordWrap = false;                          // wrap at the width of the rectangle less the padding
  GuiStyleState normal;                           // labels use only this one
  GuiStyleState hover;                            // buttons: pointer over it; falls back to normal
  GuiStyleState active;                           // buttons: pressed and held; falls back to normal
  RectOffset border;                              // 9-slice border of the backgrounds, in picture pixels
  RectOffset padding;                             // keeps the text this far inside the rectangle
  GuiFallbackFrame fallback = GuiFallbackFrame::None;
};

// The skin: the font every style draws with and the base styles. Loaded once, kept for the run.
struct GuiSkin {
  std::string fontPath = "Fonts/DejaVuSans.ttf";  // resource path
  GuiStyle label;
  GuiStyle button;

  // Parses the skin text ("key value" lines; see resources/GUISkins/SKINBASE.txt). Unknown keys and bad
  // values log a "GUI:" warning and keep the default; missing pictures leave the fallback frame.
  static GuiSkin Parse(const std::string& text);
  // The skin from resource "GUISkins/SKINBASE", loaded on first use; built-in defaults when it is missing.
  static const GuiSkin& Base();
};

}  // namespace qb::platform
