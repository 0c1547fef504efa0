// QrvTable.cpp -- the QRV table layout and its ball physics: circle against segments, bumpers and
// moving flippers, in eight sub-steps a step so a fast ball never passes through a wall.
#include "qrv/QrvTable.h"

#include <algorithm>
#include <cmath>

namespace qb::games::qrv {
namespace {

constexpr int kSubSteps = 8;
constexpr float kMaxSpeed = 13.0f;
constexpr float kFlipperRest = 0.52f, kFlipperUp = -0.42f;
constexpr float kFlipperUpSpeed = 0.34f, kFlipperDownSpeed = 0.2f;  // radians a step
constexpr float kWallBounce = 0.5f, kFlipperBounce = 0.35f;
constexpr float kTableMiddleX = 72.0f;  // halfway between the left wall and the plunger lane

// Adds the points of an arc as wall segments (angles in degrees, y down).
void AddArc(std::vector<Segment>& out, float cx, float cy, float r, float from, float to, int pieces) {
  float step = (to - from) / static_cast<float>(pieces);
  for (int i = 0; i < pieces; ++i) {
    float a0 = (from + step * static_cast<float>(i)) * 3.14159265f / 180.0f;
    float a1 = (from + step * static_cast<float>(i + 1)) * 3.14159265f / 180.0f;
    out.push_back({cx + r * std::cos(a0), cy + r * std::sin(a0), cx + r * std::cos(a1), cy + r * std::sin(a1)});
  }
}

// The point of segment (x0, y0)-(x1, y1) nearest to (px, py), as a fraction t along it.
float Nearest(float x0, float y0, float x1, float y1, float px, float py) {
  float dx = x1 - x0, dy = y1 - y0;
  float len2 = dx * dx + dy * dy;
  if (len2 < 1e-6f) return 0.0f;
  return std::clamp(((px - x0) * dx + (py - y0) * dy) / len2, 0.0f, 1.0f);
}

// Pushes the ball out of a surface at (cx, cy) that moves at (sx, sy) and bounces it off; false when
// they do not touch. bounce is the share of the speed into the surface that comes back out.
bool Resolve(Ball& b, float cx, float cy, float reach, float sx, float sy, float bounce, float segDx, float segDy) {
  float ex = b.x - cx, ey = b.y - cy;
  float d2 = ex * ex + ey * ey;
  if (d2 >= reach * reach) return false;
  float d = std::sqrt(d2);
  float nx, ny;
  if (d > 1e-4f) {
    nx = ex / d, ny = ey / d;
  } else {
    float len = std::max(1e-4f, std::sqrt(segDx * segDx + segDy * segDy));
    nx = -segDy / len, ny = segDx / len;
  }
  b.x = cx + nx * reach;
  b.y = cy + ny * reach;
  float rvx = b.vx - sx, rvy = b.vy - sy;
  float vn = rvx * nx + rvy * ny;
  if (vn < 0) {
    b.vx -= (1.0f + bounce) * vn * nx;
    b.vy -= (1.0f + bounce) * vn * ny;
  }
  return true;
}

}  // namespace

float Flipper::TipX(float a) const { return px + (right ? -1.0f : 1.0f) * length * std::cos(a); }
float Flipper::TipY(float a) const { return py + length * std::sin(a); }

Table::Table() {
  auto wall = [&](float x0, float y0, float x1, float y1) { segments_.push_back({x0, y0, x1, y1}); };
  // Outline: left side, the rounded top, the right side outside the plunger lane.
  wall(6, 54, 6, 318);
  AddArc(segments_, 50, 54, 44, 180, 270, 8);
  wall(50, 10, 110, 10);
  AddArc(segments_, 110, 54, 44, 270, 360, 8);
  wall(154, 54, 154, 396);
  // Plunger lane: its inner wall, the plunger's face, and a gate that lets the ball out but not back.
  wall(kLaneWallX, kLaneTopY, kLaneWallX, 396);
  wall(kLaneWallX, 396, 154, 396);
  segments_.push_back({154, 110, kLaneWallX, kLaneTopY - 1, SegmentKind::Gate});
  // Guides down to the flippers; slingshots above them.
  // Each guide ends on top of its flipper's round pivot, so a ball rolls on without a step to lodge on.
  wall(6, 318, 48.2f, 357.9f);
  wall(kLaneWallX, 318, 95.8f, 357.9f);
  segments_.push_back({20, 292, 38, 330, SegmentKind::Sling});
  segments_.push_back({124, 292, 106, 330, SegmentKind::Sling});
  // Posts between the three top lanes.
  for (int i = 0; i <= kLaneCount; ++i) wall(42.0f + 20.0f * static_cast<float>(i), 26, 42.0f + 20.0f * static_cast<float>(i), 40);
  // The drop-target bank across the middle.
  for (int i = 0; i < kTargetCount; ++i) {
    float x = 50.0f + 12.0f * static_cast<float>(i);
    segments_.push_back({x, 200, x + 9, 200, SegmentKind::Target, i});
  }
  bumpers_ = {{{50, 96, 8}, {94, 96, 8}, {72, 128, 8}}};
  flippers_ = {{{46, 360, 22, false, kFlipperRest, kFlipperRest}, {98, 360, 22, true, kFlipperRest, kFlipperRest}}};
  RaiseTargets();
}

void Table::Step(Ball& ball, bool leftUp, bool rightUp, float g, Contacts& hit) {
  bool up[2] = {leftUp, rightUp};
  for (int i = 0; i < 2; ++i) {
    Flipper& f = flippers_[static_cast<size_t>(i)];
    f.previous = f.angle;
    if (up[i]) f.angle = std::max(kFlipperUp, f.angle - kFlipperUpSpeed);
    else f.angle = std::min(kFlipperRest, f.angle + kFlipperDownSpeed);
  }
  for (int s = 0; s < kSubSteps; ++s) SubStep(ball, static_cast<float>(s + 1) / kSubSteps, g, hit);
  float speed = std::sqrt(ball.vx * ball.vx + ball.vy * ball.vy);
  if (speed > kMaxSpeed) ball.vx *= kMaxSpeed / speed, ball.vy *= kMaxSpeed / speed;
  for (int i = 0; i < kLaneCount; ++i)
    hit.lanes[static_cast<size_t>(i)] = ball.y > 26 && ball.y < 40 && std::abs(ball.x - LaneX(i)) < 7;
}

void Table::SubStep(Ball& ball, float fraction, float g, Contacts& hit) {
  ball.vy += g / kSubSteps;
  ball.x += ball.vx / kSubSteps;
  ball.y += ball.vy / kSubSteps;
  CollideSegments(ball, hit);
  CollideBumpers(ball, hit);
  for (const Flipper& f : flippers_) CollideFlipper(ball, f, fraction, hit);
}

void Table::CollideSegments(Ball& ball, Contacts& hit) {
  for (const Segment& s : segments_) {
    if (s.kind == SegmentKind::Target && !targetsUp_[static_cast<size_t>(s.index)]) continue;
    float dx = s.x1 - s.x0, dy = s.y1 - s.y0;
    if (s.kind == SegmentKind::Gate) {
      // One way: it stops only a ball on its upper side, one that has already left the lane.
      if ((ball.x - s.x0) * -dy + (ball.y - s.y0) * dx <= 0) continue;
    }
    float t = Nearest(s.x0, s.y0, s.x1, s.y1, ball.x, ball.y);
    float cx = s.x0 + t * dx, cy = s.y0 + t * dy;
    if (!Resolve(ball, cx, cy, kBallR, 0, 0, kWallBounce, dx, dy)) continue;
    if (s.kind == SegmentKind::Sling) {
      // A slingshot kicks only from its face, the side toward the middle of the table; its back is
      // a plain wall, or a ball behind it would be kicked between it and the side wall for ever.
      float len = std::sqrt(dx * dx + dy * dy);
      float nx = -dy / len, ny = dx / len;
      if ((kTableMiddleX - cx) * nx < 0) nx = -nx, ny = -ny;
      if ((ball.x - cx) * nx + (ball.y - cy) * ny > 0) {
        ball.vx += nx * 3.0f;
        ball.vy += ny * 3.0f;
        hit.sling = true;
      } else {
        hit.wall = true;
      }
    } else if (s.kind == SegmentKind::Target) {
      hit.targets[static_cast<size_t>(s.index)] = true;
    } else {
      hit.wall = true;
    }
  }
}

void Table::CollideBumpers(Ball& ball, Contacts& hit) {
  for (size_t i = 0; i < bumpers_.size(); ++i) {
    const Bumper& b = bumpers_[i];
    if (!Resolve(ball, b.x, b.y, b.r + kBallR, 0, 0, 0.8f, 1, 0)) continue;
    float nx = ball.x - b.x, ny = ball.y - b.y;
    float len = std::max(1e-4f, std::sqrt(nx * nx + ny * ny));
    ball.vx += nx / len * 3.2f;
    ball.vy += ny / len * 3.2f;
    hit.bumpers[i] = true;
  }
}

void Table::CollideFlipper(Ball& ball, const Flipper& f, float fraction, Contacts& hit) {
  float a = f.previous + (f.angle - f.previous) * fraction;
  float omega = f.angle - f.previous;  // radians this step
  float tx = f.TipX(a), ty = f.TipY(a);
  float t = Nearest(f.px, f.py, tx, ty, ball.x, ball.y);
  float cx = f.px + t * (tx - f.px), cy = f.py + t * (ty - f.py);
  // The face moves with the flipper: that motion is what sends the ball up the table.
  float side = f.right ? 1.0f : -1.0f;
  float sx = t * omega * f.length * side * std::sin(a);
  float sy = t * omega * f.length * std::cos(a);
  float reach = kBallR + 3.0f - t;  // thicker at the pivot than at the tip
  if (Resolve(ball, cx, cy, reach, sx, sy, kFlipperBounce, tx - f.px, ty - f.py)) hit.flipper = true;
}

}  // namespace qb::games::qrv
