// Pictures.h -- the table of every generated picture: resource path, size and drawing function, plus the
// colours and small drawing helpers the pictures share so they look like one set.
#pragma once

#include <string>
#include <vector>

#include "Raster.h"

namespace qb::assetgen {

struct Fonts {
  std::string sans, sansBold, mono;  // TTF files
};

struct Picture {
  std::string path;  // resource path without ".png"
  int width, height;
  void (*draw)(Image&, const Fonts&);
};

// Every picture, in a fixed order (the contact sheet follows it).
const std::vector<Picture>& PictureTable();

// Renders one picture at its table size.
Image Render(const Picture& picture, const Fonts& fonts);

namespace palette {
inline constexpr Rgba kWhite{1, 1, 1, 1};
inline constexpr Rgba kInk{0.07f, 0.08f, 0.10f, 1};
inline constexpr Rgba kSlate{0.19f, 0.22f, 0.27f, 1};
inline constexpr Rgba kTeal{0.22f, 0.72f, 0.70f, 1};
inline constexpr Rgba kYellow{1.0f, 0.82f, 0.22f, 1};
inline constexpr Rgba kRed{0.91f, 0.31f, 0.29f, 1};
inline constexpr Rgba kGreen{0.30f, 0.76f, 0.38f, 1};
inline constexpr Rgba kBlue{0.29f, 0.53f, 0.93f, 1};
inline constexpr Rgba kSky{0.27f, 0.64f, 0.94f, 1};
inline constexpr Rgba kBrown{0.62f, 0.43f, 0.26f, 1};
}  // namespace palette

// Drawing helpers in a 256-unit design space scaled to the picture's width.
struct Pen {
  Image& img;
  float s;  // pixels per design unit
  explicit Pen(Image& i) : img(i), s(float(i.width()) / 256.0f) {}
  Vec P(float x, float y) const { return {x * s, y * s}; }
  float L(float v) const { return v * s; }
  void Fill(const Sdf& shape, Rgba c) { img.Fill(shape, c); }
};

// A solid upward arrow (triangle head over a shaft) centred on (cx, cy) in design units, `size` tall.
Sdf UpArrow(const Pen& pen, float cx, float cy, float size);
// A rounded triangle pointing up, its tip at (cx, top), `size` tall.
Sdf UpTriangle(const Pen& pen, float cx, float top, float size);
// The round touch-button backdrop: a translucent disc with an opaque rim.
void Backdrop(Pen& pen, Rgba fill, Rgba rim);

// Pictures drawn in Icons.cpp.
void DrawFacebook(Image&, const Fonts&);
void DrawTwitter(Image&, const Fonts&);
void DrawGameCenter(Image&, const Fonts&);
void DrawLocked(Image&, const Fonts&);
void DrawSmiley(Image&, const Fonts&);
void DrawNewBadge(Image&, const Fonts&);
void DrawPause(Image&, const Fonts&);
void DrawToggleSize(Image&, const Fonts&);
void DrawPlay(Image&, const Fonts&);
void DrawCameraSolid(Image&, const Fonts&);
void DrawCameraX(Image&, const Fonts&);
void DrawSplash(Image&, const Fonts&);
void DrawButtonA(Image&, const Fonts&);
void DrawButtonB(Image&, const Fonts&);
void DrawButtonX(Image&, const Fonts&);
void DrawButtonY(Image&, const Fonts&);
void DrawArrowUp(Image&, const Fonts&);
void DrawArrowDown(Image&, const Fonts&);
void DrawArrowLeft(Image&, const Fonts&);
void DrawArrowRight(Image&, const Fonts&);
void DrawComboUpDown(Image&, const Fonts&);
void DrawComboLeftRight(Image&, const Fonts&);
void DrawComboDpad(Image&, const Fonts&);

}  // namespace qb::assetgen
