// Pictures.cpp -- the picture table, and the touch-control and GUI-skin pictures. Touch controls are drawn in
// white and translucent white because the shell tints them with the button colour; the skin buttons carry their
// own dark colours and are drawn over the GUI's dark backgrounds with a 12-pixel 9-slice border.
#include "Pictures.h"

#include <cmath>

namespace qb::assetgen {
namespace {

using namespace palette;

constexpr Rgba kVeil = WithAlpha(kWhite, 0.28f);  // translucent fill of touch controls
constexpr float kRim = 5;                         // rim half width of touch controls, design units

void White32(Image& img, const Fonts&) { img.FillAll(kWhite); }

void DirectionalBlank(Image& img, const Fonts&) {
  Pen pen(img);
  Backdrop(pen, kVeil, kWhite);
}

void ButtonRing(Image& img, const Fonts&) {
  Pen pen(img);
  pen.Fill(Circle(pen.P(128, 128), pen.L(112)), WithAlpha(kWhite, 0.12f));
  pen.Fill(Ring(pen.P(128, 128), pen.L(114), pen.L(8)), kWhite);
}

// A touch bar: the whole picture is one rounded box, so it stretches cleanly to any bar.
void TouchBox(Image& img, const Fonts&) {
  const float w = float(img.width()), h = float(img.height());
  const float rim = h * 0.035f;
  const Sdf box = Box({w / 2, h / 2}, {w / 2 - rim * 2, h / 2 - rim * 2}, h * 0.22f);
  img.Fill(box, kVeil);
  img.Fill(Outline(box, rim), kWhite);
}

void PureArrowUp(Image& img, const Fonts&) {
  Pen pen(img);
  pen.Fill(UpArrow(pen, 128, 128, 216), kWhite);
}

void RectRounded25(Image& img, const Fonts&) {
  Pen pen(img);
  const Sdf box = Box(pen.P(128, 128), {pen.L(120), pen.L(120)}, pen.L(64));
  pen.Fill(box, kVeil);
  pen.Fill(Outline(box, pen.L(kRim)), kWhite);
}

// Horizontal slider (2 : 1): a bar with arrows pointing out at both ends.
void OutwardArrows(Image& img, const Fonts&) {
  const float w = float(img.width()), h = float(img.height()), u = h / 256.0f;
  const Sdf box = Box({w / 2, h / 2}, {w / 2 - 10 * u, h / 2 - 10 * u}, 60 * u);
  img.Fill(box, kVeil);
  img.Fill(Outline(box, 5 * u), kWhite);
  const float cy = h / 2, tip = 44 * u, back = 150 * u, half = 62 * u;
  Sdf arrows = Union(Grow(Polygon({{tip, cy}, {back, cy - half}, {back, cy + half}}), 6 * u),
                     Grow(Polygon({{w - tip, cy}, {w - back, cy - half}, {w - back, cy + half}}), 6 * u));
  arrows = Union(arrows, Box({w / 2, cy}, {w / 2 - back, 16 * u}, 8 * u));
  img.Fill(arrows, kWhite);
}

// Vertical slider (1 : 2): a column hatched with diagonal stripes, its flat top and bottom 8% marked off.
void DiagonalHashes(Image& img, const Fonts&) {
  const float w = float(img.width()), h = float(img.height()), u = w / 128.0f;
  const Sdf box = Box({w / 2, h / 2}, {w / 2 - 5 * u, h / 2 - 5 * u}, 30 * u);
  img.Fill(box, kVeil);
  const float pitch = 36 * u, half = 7 * u;
  const Sdf stripes = [=](Vec p) {
    const float t = (p.x + p.y) / std::sqrt(2.0f);
    const float pitchD = pitch / std::sqrt(2.0f) * 2;
    const float m = std::fmod(t, pitchD);
    return std::fabs(m - pitchD / 2) - half;
  };
  const Sdf ends = Union(Box({w / 2, h * 0.08f}, {w / 2, 3 * u}), Box({w / 2, h * 0.92f}, {w / 2, 3 * u}));
  const Sdf middle = Box({w / 2, h / 2}, {w / 2, h * 0.42f - 10 * u});
  img.Fill(Intersect(Intersect(stripes, Grow(box, -12 * u)), middle), WithAlpha(kWhite, 0.85f));
  img.Fill(Intersect(ends, box), kWhite);
  img.Fill(Outline(box, 3 * u), kWhite);
}

// Two-axis pad: a rounded square with a cross hair and a centre ring.
void AnalogXY(Image& img, const Fonts&) {
  Pen pen(img);
  const Sdf box = Box(pen.P(128, 128), {pen.L(120), pen.L(120)}, pen.L(36));
  pen.Fill(box, kVeil);
  Sdf cross = Union(Box(pen.P(128, 128), {pen.L(96), pen.L(3)}), Box(pen.P(128, 128), {pen.L(3), pen.L(96)}));
  pen.Fill(Subtract(cross, Circle(pen.P(128, 128), pen.L(34))), WithAlpha(kWhite, 0.7f));
  pen.Fill(Ring(pen.P(128, 128), pen.L(28), pen.L(5)), kWhite);
  for (float a = 0; a < 360; a += 90)
    pen.Fill(Rotate(UpTriangle(pen, 128, 14, 22), pen.P(128, 128), a), kWhite);
  pen.Fill(Outline(box, pen.L(kRim)), kWhite);
}

// One arm of the four-way pad, pointing north; the shell draws it four times turned by 90 degrees.
void Dpad4Squared(Image& img, const Fonts&) {
  Pen pen(img);
  const Sdf arm = Box(pen.P(128, 60), {pen.L(42), pen.L(54)}, pen.L(14));
  pen.Fill(arm, kVeil);
  pen.Fill(Outline(arm, pen.L(4)), kWhite);
  pen.Fill(UpTriangle(pen, 128, 30, 44), kWhite);
}

// One 45-degree segment of the eight-way pad's ring, pointing north; drawn eight times turned.
void Dpad8Rounded(Image& img, const Fonts&) {
  Pen pen(img);
  const Vec c = pen.P(128, 128);
  const float spread = 19.5f * 3.14159265f / 180.0f, far = pen.L(400);
  const Sdf wedge = Polygon({c, {c.x - far * std::sin(spread), c.y - far * std::cos(spread)},
                             {c.x + far * std::sin(spread), c.y - far * std::cos(spread)}});
  const Sdf band = Subtract(Circle(c, pen.L(122)), Circle(c, pen.L(50)));
  const Sdf segment = Grow(Intersect(Grow(band, -pen.L(6)), Grow(wedge, -pen.L(6))), pen.L(6));
  pen.Fill(segment, kVeil);
  pen.Fill(Outline(segment, pen.L(4)), kWhite);
  pen.Fill(UpTriangle(pen, 128, 26, 40), kWhite);
}

// Three chevrons side by side in a 4 : 1 strip, pointing up; the down picture is the same upside down.
Sdf TripleChevrons(const Image& img) {
  const float w = float(img.width()), h = float(img.height()), u = h / 64.0f;
  Sdf all;
  for (int i = 0; i < 3; ++i) {
    const float cx = w * (0.2f + 0.3f * float(i));
    const Sdf v = Union(Capsule({cx - 26 * u, 44 * u}, {cx, 18 * u}, 7 * u), Capsule({cx, 18 * u}, {cx + 26 * u, 44 * u}, 7 * u));
    all = all ? Union(all, v) : v;
  }
  return all;
}
void TripleArrowUp(Image& img, const Fonts&) { img.Fill(TripleChevrons(img), kWhite); }
void TripleArrowDown(Image& img, const Fonts&) {
  img.Fill(MirrorY(TripleChevrons(img), float(img.height())), kWhite);
}

// The GUI skin's button pictures: dark panels with a light rim, one shade per state.
void SkinButton(Image& img, Rgba fill, Rgba rim) {
  const float w = float(img.width()), h = float(img.height());
  const Sdf box = Box({w / 2, h / 2}, {w / 2 - 1, h / 2 - 1}, 10);
  img.Fill(box, fill);
  img.Fill(Subtract(box, Grow(box, -2)), rim);
}
void SkinNormal(Image& img, const Fonts&) {
  SkinButton(img, {0.20f, 0.23f, 0.29f, 0.94f}, {0.50f, 0.56f, 0.66f, 1});
}
void SkinHover(Image& img, const Fonts&) {
  SkinButton(img, {0.26f, 0.31f, 0.39f, 0.96f}, {0.72f, 0.80f, 0.90f, 1});
}
void SkinActive(Image& img, const Fonts&) {
  SkinButton(img, {0.15f, 0.45f, 0.45f, 1}, {0.45f, 0.90f, 0.88f, 1});
}

}  // namespace

Sdf UpTriangle(const Pen& pen, float cx, float top, float size) {
  const float r = size * 0.12f, half = size * 0.62f;
  // Shrink then grow by r: the same triangle with rounded corners.
  return Grow(Polygon({pen.P(cx, top + r * 1.9f), pen.P(cx + half - r * 1.6f, top + size - r),
                       pen.P(cx - half + r * 1.6f, top + size - r)}),
              pen.L(r));
}

Sdf UpArrow(const Pen& pen, float cx, float cy, float size) {
  const float top = cy - size / 2, headH = size * 0.52f;
  const Sdf head = UpTriangle(pen, cx, top, headH * 1.1f);
  const Sdf shaft = Box(pen.P(cx, top + headH + (size - headH) / 2 - size * 0.04f),
                        {pen.L(size * 0.15f), pen.L((size - headH) / 2 + size * 0.04f)}, pen.L(size * 0.05f));
  return Union(head, shaft);
}

void Backdrop(Pen& pen, Rgba fill, Rgba rim) {
  pen.Fill(Circle(pen.P(128, 128), pen.L(118)), fill);
  pen.Fill(Ring(pen.P(128, 128), pen.L(118), pen.L(kRim)), rim);
}

Image Render(const Picture& picture, const Fonts& fonts) {
  Image img(picture.width, picture.height);
  picture.draw(img, fonts);
  return img;
}

const std::vector<Picture>& PictureTable() {
  static const std::vector<Picture> table = {
      {"Textures/white32x32", 32, 32, White32},
      {"Textures/uibuttons/20130208_directional_blank", 256, 256, DirectionalBlank},
      {"Textures/uibuttons/20131202_touchbox_256x64", 512, 128, TouchBox},
      {"Textures/uibuttons/20131202_touchbox_512x64", 1024, 128, TouchBox},
      {"Textures/uibuttons/20131203_pure_arrow_up", 256, 256, PureArrowUp},
      {"Textures/uibuttons/20151126_outward_arrows", 512, 256, OutwardArrows},
      {"Textures/uibuttons/20151122_diagonal_hashes", 256, 512, DiagonalHashes},
      {"Textures/uibuttons/20170609_analog_xy1", 256, 256, AnalogXY},
      {"Textures/uibuttons/20140707_rect_rounded25", 256, 256, RectRounded25},
      {"Textures/uibuttons/20140704_4way_dpad_squared", 256, 256, Dpad4Squared},
      {"Textures/uibuttons/20140704_8way_dpad_rounded", 256, 256, Dpad8Rounded},
      {"Textures/uibuttons/20130926_button_ring", 256, 256, ButtonRing},
      {"Textures/uibuttons/facebook_256", 256, 256, DrawFacebook},
      {"Textures/uibuttons/twitter_256", 256, 256, DrawTwitter},
      {"Textures/uibuttons/20160228_gamecenter", 256, 256, DrawGameCenter},
      {"Textures/uibuttons/locked", 256, 256, DrawLocked},
      {"Textures/uibuttons/20140317_pause_icon", 256, 256, DrawPause},
      {"Textures/uibuttons/20171114_toggle_size", 256, 256, DrawToggleSize},
      {"Textures/uibuttons/20171114_play_button", 256, 256, DrawPlay},
      {"Textures/uibuttons/20150221_camera_gizmo_solid", 256, 256, DrawCameraSolid},
      {"Textures/uibuttons/20150221_camera_gizmo_x", 256, 256, DrawCameraX},
      {"Textures/smiley", 256, 256, DrawSmiley},
      {"Textures/labels/new_cropped+3", 256, 256, DrawNewBadge},
      {"Textures/labels/arrow_triple_64x64_up", 256, 64, TripleArrowUp},
      {"Textures/labels/arrow_triple_64x64_down", 256, 64, TripleArrowDown},
      {"Textures/zelk_and_dog", 512, 512, DrawSplash},
      {"Textures/controller/controller_arrow_down", 256, 256, DrawArrowDown},
      {"Textures/controller/controller_arrow_left", 256, 256, DrawArrowLeft},
      {"Textures/controller/controller_arrow_right", 256, 256, DrawArrowRight},
      {"Textures/controller/controller_arrow_up", 256, 256, DrawArrowUp},
      {"Textures/controller/controller_button_a", 256, 256, DrawButtonA},
      {"Textures/controller/controller_button_b", 256, 256, DrawButtonB},
      {"Textures/controller/controller_button_x", 256, 256, DrawButtonX},
      {"Textures/controller/controller_button_y", 256, 256, DrawButtonY},
      {"Textures/controller/controller_combo_updown", 256, 256, DrawComboUpDown},
      {"Textures/controller/controller_combo_leftright", 256, 256, DrawComboLeftRight},
      {"Textures/controller/controller_combo_dpad", 256, 256, DrawComboDpad},
      {"Textures/gui/button_normal", 64, 64, SkinNormal},
      {"Textures/gui/button_hover", 64, 64, SkinHover},
      {"Textures/gui/button_active", 64, 64, SkinActive},
  };
  return table;
}

}  // namespace qb::assetgen
