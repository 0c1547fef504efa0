// Icons.cpp -- menu and side-button icons, the controller glyphs and the quit-screen splash. These keep their
// own colours (the shell draws them with a white tint): flat shapes, a light rim, readable on dark grounds.
#include <cmath>

#include "Pictures.h"

namespace qb::assetgen {
namespace {

using namespace palette;

// Draws each icon as a stack of filled distance shapes, where a negative value means inside.
// Coordinates are on a 256-unit design grid that Pen converts to pixels, so the same numbers work
// at any square picture size. Later fills cover earlier ones, which makes the order of the calls
// part of the drawing. The helpers build shapes or whole controller glyphs, and the Draw functions
// are entries in PictureTable, which Render calls with a new image.
Rgba Shade(Rgba c, float k) { return {c.r * k, c.g * k, c.b * k, c.a}; }

// Covers design units 10 to 246 on both axes, leaving a 10-unit margin.
Sdf RoundedSquare(const Pen& pen) { return Box(pen.P(128, 128), {pen.L(118), pen.L(118)}, pen.L(46)); }

// Negative for points further down the picture than y, since y grows downward. Callers intersect
// it with a ring to keep the lower arc. The limit is in pixels, so a design value must go through
// pen.L first.
Sdf HalfPlaneBelow(float y) {
  return [=](Vec p) { return y - p.y; };
}
Sdf HalfPlaneAbove(float y) {
  return [=](Vec p) { return p.y - y; };
}

// Corners alternate between the two radii, starting with an outer one straight up and going
// clockwise. Five points give 10 corners, 36 degrees apart. Centre and radii are in pixels.
Sdf Star(Vec c, float outer, float inner, int points) {
  std::vector<Vec> v;
  for (int i = 0; i < points * 2; ++i) {
    const float a = float(i) * 3.14159265f / float(points), r = (i % 2) ? inner : outer;
    v.push_back({c.x + r * std::sin(a), c.y - r * std::cos(a)});
  }
  return Polygon(v);
}

// Side buttons and other round icons: a dark translucent disc with a white rim, the sign in white.
void IconDisc(Pen& pen) { Backdrop(pen, WithAlpha(kInk, 0.55f), kWhite); }

void ControllerButton(Image& img, const Fonts& fonts, Rgba colour, const char* letter, Rgba ink) {
  Pen pen(img);
  pen.Fill(Circle(pen.P(128, 128), pen.L(120)), Shade(colour, 0.62f));
  // The smaller disc leaves 14 units of the darker shade showing as a rim.
  pen.Fill(Circle(pen.P(128, 128), pen.L(106)), colour);
  img.Text(fonts.sansBold, int(pen.L(150)), letter, pen.P(128, 128), ink);
}

void ControllerArrow(Image& img, float degrees) {
  Pen pen(img);
  pen.Fill(Circle(pen.P(128, 128), pen.L(118)), kSlate);
  pen.Fill(Ring(pen.P(128, 128), pen.L(116), pen.L(6)), kWhite);
  // Degrees count clockwise from up, so 90 points right.
  pen.Fill(Rotate(UpArrow(pen, 128, 128, 150), pen.P(128, 128), degrees), kWhite);
}

// The up/down combo: a tall pill with a triangle at each end; turned by 90 degrees for left/right.
void ControllerPill(Image& img, float degrees) {
  Pen pen(img);
  const Vec c = pen.P(128, 128);
  // The corner radius equals the half width of 74, which makes both ends full half circles.
  const Sdf pill = Rotate(Box(c, {pen.L(74), pen.L(122)}, pen.L(74)), c, degrees);
  pen.Fill(pill, kSlate);
  // The outline extends 6 units to each side of its path, so the path is first moved in by 6 to
  // keep the rim's outer edge on the pill's edge.
  pen.Fill(Outline(Grow(pill, -pen.L(6)), pen.L(6)), kWhite);
  // Mirroring over the picture height puts the second triangle at the bottom, pointing down. Both
  // then turn about the same centre as the pill, so they stay at its ends.
  const Sdf ends = Union(UpTriangle(pen, 128, 30, 70), MirrorY(UpTriangle(pen, 128, 30, 70), float(img.height())));
  pen.Fill(Rotate(ends, c, degrees), kWhite);
}

// The camera body shared by the two camera-follow icons.
Sdf CameraBody(const Pen& pen) {
  // The small upper box reaches y = 98 and the body starts at 86, so they overlap and the union
  // has no seam. The lens is left to the callers, which centre it at (128, 146).
  return Union(Box(pen.P(128, 142), {pen.L(86), pen.L(56)}, pen.L(18)), Box(pen.P(102, 82), {pen.L(30), pen.L(16)}, pen.L(8)));
}

}  // namespace

void DrawFacebook(Image& img, const Fonts& fonts) {
  Pen pen(img);
  pen.Fill(RoundedSquare(pen), {0.25f, 0.39f, 0.68f, 1});
  // The letter is placed 12 units right of and below the tile's centre.
  img.Text(fonts.sansBold, int(pen.L(210)), "f", pen.P(140, 140), kWhite);
}

void DrawTwitter(Image& img, const Fonts&) {
  Pen pen(img);
  pen.Fill(RoundedSquare(pen), kSky);
  const Sdf bubble = Union(Box(pen.P(128, 116), {pen.L(78), pen.L(54)}, pen.L(40)),
                           Grow(Polygon({pen.P(82, 150), pen.P(118, 160), pen.P(70, 198)}), pen.L(4)));
  pen.Fill(bubble, kWhite);
  // The dots use the tile's colour to look like holes in the bubble, so the two colours must
  // change together.
  for (float x : {96.0f, 128.0f, 160.0f}) pen.Fill(Circle(pen.P(x, 116), pen.L(11)), kSky);
}

void DrawGameCenter(Image& img, const Fonts&) {
  Pen pen(img);
  pen.Fill(RoundedSquare(pen), kTeal);
  const Rgba bar = kWhite;
  // The three bars differ in height but all end at y = 212, for example 176 + 36 here and 160 + 52
  // for the middle one. Moving a centre means changing its half height too.
  pen.Fill(Box(pen.P(78, 176), {pen.L(26), pen.L(36)}, pen.L(6)), WithAlpha(bar, 0.85f));
  pen.Fill(Box(pen.P(128, 160), {pen.L(26), pen.L(52)}, pen.L(6)), bar);
  pen.Fill(Box(pen.P(178, 186), {pen.L(26), pen.L(26)}, pen.L(6)), WithAlpha(bar, 0.7f));
  pen.Fill(Grow(Star(pen.P(128, 70), pen.L(30), pen.L(13), 5), pen.L(2)), kYellow);
}

void DrawLocked(Image& img, const Fonts&) {
  Pen pen(img);
  // The ring's upper part becomes the arch. The posts sit at 128 - 46 and 128 + 46 with the ring's
  // own half width of 13, and they start at y = 100, above the cut at 104, so no gap opens.
  const Sdf shackle = Union(Intersect(Ring(pen.P(128, 100), pen.L(46), pen.L(13)), HalfPlaneAbove(pen.L(104))),
                            Union(Box(pen.P(82, 118), {pen.L(13), pen.L(18)}), Box(pen.P(174, 118), {pen.L(13), pen.L(18)})));
  const Sdf body = Box(pen.P(128, 170), {pen.L(78), pen.L(62)}, pen.L(16));
  const Sdf hole = Union(Circle(pen.P(128, 160), pen.L(15)), Box(pen.P(128, 184), {pen.L(7), pen.L(22)}, pen.L(4)));
  // The keyhole is cut out of the body rather than painted, so whatever lies behind the icon shows
  // through it.
  pen.Fill(Union(shackle, Subtract(body, hole)), kWhite);
}

void DrawSmiley(Image& img, const Fonts&) {
  Pen pen(img);
  pen.Fill(Circle(pen.P(128, 128), pen.L(120)), {0.86f, 0.62f, 0.10f, 1});
  pen.Fill(Circle(pen.P(128, 128), pen.L(112)), kYellow);
  pen.Fill(Capsule(pen.P(94, 90), pen.P(94, 114), pen.L(11)), kInk);
  pen.Fill(Capsule(pen.P(162, 90), pen.P(162, 114), pen.L(11)), kInk);
  const Sdf smile = Intersect(Ring(pen.P(128, 124), pen.L(66), pen.L(10)), HalfPlaneBelow(pen.L(140)));
  // The cut at y = 140 leaves the mouth with flat ends. At that height the ring's middle line is
  // about 64 units from the centre, so circles at 64.5 and 191.5 with its half width of 10 round
  // them off.
  pen.Fill(Union(smile, Union(Circle(pen.P(64.5f, 140), pen.L(10)), Circle(pen.P(191.5f, 140), pen.L(10)))), kInk);
}

void DrawNewBadge(Image& img, const Fonts& fonts) {
  Pen pen(img);
  pen.Fill(Grow(Star(pen.P(128, 128), pen.L(118), pen.L(98), 14), pen.L(4)), kWhite);
  img.Text(fonts.sansBold, int(pen.L(78)), "NEW", pen.P(128, 128), kInk);
}

void DrawPause(Image& img, const Fonts&) {
  Pen pen(img);
  IconDisc(pen);
  pen.Fill(Box(pen.P(100, 128), {pen.L(16), pen.L(56)}, pen.L(6)), kWhite);
  pen.Fill(Box(pen.P(156, 128), {pen.L(16), pen.L(56)}, pen.L(6)), kWhite);
}

void DrawToggleSize(Image& img, const Fonts&) {
  Pen pen(img);
  IconDisc(pen);
  // Four corner brackets pointing outward: bigger or smaller picture.
  for (float a = 0; a < 360; a += 90) {
    // Only the top left bracket is described; the loop turns it about the centre to reach the
    // other three corners.
    const Sdf corner = Union(Capsule(pen.P(66, 66), pen.P(108, 66), pen.L(9)), Capsule(pen.P(66, 66), pen.P(66, 108), pen.L(9)));
    pen.Fill(Rotate(corner, pen.P(128, 128), a), kWhite);
  }
  pen.Fill(Box(pen.P(128, 128), {pen.L(20), pen.L(20)}, pen.L(5)), WithAlpha(kWhite, 0.6f));
}

void DrawPlay(Image& img, const Fonts&) {
  Pen pen(img);
  IconDisc(pen);
  // The quarter turn makes the tip point right and brings the base from y = 186 to x = 70.
  pen.Fill(Rotate(UpTriangle(pen, 128, 62, 124), pen.P(128, 128), 90), kWhite);
}

void DrawCameraSolid(Image& img, const Fonts&) {
  Pen pen(img);
  IconDisc(pen);
  const Sdf lensGap = Ring(pen.P(128, 146), pen.L(34), pen.L(7));
  // Cutting out only a ring lets the disc show as a dark circle around a white lens of radius 27.
  pen.Fill(Subtract(CameraBody(pen), lensGap), kWhite);
}

void DrawCameraX(Image& img, const Fonts&) {
  Pen pen(img);
  IconDisc(pen);
  // The outline is taken after the union, so no line crosses the body where its two boxes meet.
  const Sdf outline = Union(Outline(CameraBody(pen), pen.L(6)), Ring(pen.P(128, 146), pen.L(30), pen.L(6)));
  const Sdf slash = Capsule(pen.P(58, 58), pen.P(198, 198), pen.L(9));
  // Clears a strip 10 units wider than the slash on each side, so the red bar drawn next stays
  // apart from the white lines.
  pen.Fill(Subtract(outline, Grow(slash, pen.L(10))), kWhite);
  pen.Fill(slash, kRed);
}

// The quit screen's picture: the app's mascot waving goodbye beside a dog.
void DrawSplash(Image& img, const Fonts&) {
  Pen pen(img);
  const Rgba skin{1.0f, 0.85f, 0.70f, 1}, darkBrown = Shade(kBrown, 0.7f);
  pen.Fill(Circle(pen.P(128, 128), pen.L(124)), kSlate);
  // The ground strip is clipped to the disc and spans y = 218 to 226. The legs of both figures end
  // inside it, at 226 and 224 with their rounded ends.
  pen.Fill(Intersect(Box(pen.P(128, 222), {pen.L(120), pen.L(4)}), Circle(pen.P(128, 128), pen.L(124))),
           WithAlpha(kWhite, 0.35f));
  // The mascot.
  pen.Fill(Capsule(pen.P(84, 196), pen.P(84, 218), pen.L(8)), kInk);
  pen.Fill(Capsule(pen.P(108, 196), pen.P(108, 218), pen.L(8)), kInk);
  pen.Fill(Capsule(pen.P(122, 150), pen.P(146, 112), pen.L(8)), kTeal);  // the waving arm
  pen.Fill(Circle(pen.P(148, 106), pen.L(10)), skin);
  pen.Fill(Capsule(pen.P(70, 152), pen.P(60, 184), pen.L(8)), kTeal);
  // Painted after the legs and arms so that it hides their upper ends.
  pen.Fill(Box(pen.P(96, 170), {pen.L(30), pen.L(36)}, pen.L(22)), kTeal);
  pen.Fill(Circle(pen.P(96, 104), pen.L(30)), skin);
  // A circle 3 units larger than the head, cut at y = 94, forms the cap; the box after it is the
  // brim.
  pen.Fill(Intersect(Circle(pen.P(96, 102), pen.L(33)), HalfPlaneAbove(pen.L(94))), kRed);
  pen.Fill(Box(pen.P(112, 92), {pen.L(24), pen.L(4)}, pen.L(4)), kRed);
  pen.Fill(Circle(pen.P(86, 106), pen.L(4)), kInk);
  pen.Fill(Circle(pen.P(106, 106), pen.L(4)), kInk);
  pen.Fill(Intersect(Ring(pen.P(96, 110), pen.L(12), pen.L(2.5f)), HalfPlaneBelow(pen.L(114))), kInk);
  // The dog.
  pen.Fill(Capsule(pen.P(160, 196), pen.P(160, 218), pen.L(6)), darkBrown);
  pen.Fill(Capsule(pen.P(198, 196), pen.P(198, 218), pen.L(6)), darkBrown);
  pen.Fill(Capsule(pen.P(152, 182), pen.P(136, 160), pen.L(5)), kBrown);
  pen.Fill(Capsule(pen.P(158, 190), pen.P(196, 190), pen.L(18)), kBrown);
  pen.Fill(Circle(pen.P(206, 164), pen.L(20)), kBrown);
  pen.Fill(Capsule(pen.P(214, 174), pen.P(226, 174), pen.L(9)), {0.80f, 0.62f, 0.44f, 1});
  pen.Fill(Circle(pen.P(230, 170), pen.L(5)), kInk);
  pen.Fill(Circle(pen.P(208, 158), pen.L(3.5f)), kInk);
  // Comes last so that the ear lies over the head.
  pen.Fill(Grow(Polygon({pen.P(188, 150), pen.P(200, 146), pen.P(190, 180)}), pen.L(3)), darkBrown);
}

void DrawButtonA(Image& img, const Fonts& f) { ControllerButton(img, f, kGreen, "A", kWhite); }
void DrawButtonB(Image& img, const Fonts& f) { ControllerButton(img, f, kRed, "B", kWhite); }
void DrawButtonX(Image& img, const Fonts& f) { ControllerButton(img, f, kBlue, "X", kWhite); }
// Dark ink here, where the other three letters are white, because white would be hard to read on
// yellow.
void DrawButtonY(Image& img, const Fonts& f) { ControllerButton(img, f, kYellow, "Y", kInk); }
void DrawArrowUp(Image& img, const Fonts&) { ControllerArrow(img, 0); }
void DrawArrowRight(Image& img, const Fonts&) { ControllerArrow(img, 90); }
void DrawArrowDown(Image& img, const Fonts&) { ControllerArrow(img, 180); }
void DrawArrowLeft(Image& img, const Fonts&) { ControllerArrow(img, 270); }
void DrawComboUpDown(Image& img, const Fonts&) { ControllerPill(img, 0); }
void DrawComboLeftRight(Image& img, const Fonts&) { ControllerPill(img, 90); }

void DrawComboDpad(Image& img, const Fonts&) {
  Pen pen(img);
  const Vec c = pen.P(128, 128);
  const Sdf cross = Union(Box(c, {pen.L(42), pen.L(122)}, pen.L(16)), Box(c, {pen.L(122), pen.L(42)}, pen.L(16)));
  pen.Fill(cross, kSlate);
  // As in the pill, the path moves in by the rim's half width. Outlining the joined cross keeps
  // lines out of its middle.
  pen.Fill(Outline(Grow(cross, -pen.L(5)), pen.L(5)), kWhite);
  for (float a = 0; a < 360; a += 90) pen.Fill(Rotate(UpTriangle(pen, 128, 22, 50), c, a), kWhite);
  pen.Fill(Circle(c, pen.L(16)), WithAlpha(kWhite, 0.5f));
}

}  // namespace qb::assetgen
