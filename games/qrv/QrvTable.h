// QrvTable.h -- the pinball table of QRV: its fixed layout (walls, bumpers, lanes, targets, flippers)
// and the ball physics. Used by qrv.cpp, which owns the rules, the scrolling view and the drawing.
#pragma once

#include <array>
#include <cstddef>
#include <vector>

namespace qb::games::qrv {

constexpr int kTableW = 160, kTableH = 400;
constexpr float kBallR = 3.0f;
constexpr float kLaneWallX = 138.0f;  // the plunger lane lies right of it
constexpr float kLaneTopY = 120.0f;
constexpr float kPlungerY = 393.0f;   // the ball's centre while it rests on the plunger
constexpr int kLaneCount = 3, kTargetCount = 4, kBumperCount = 3;

enum class SegmentKind { Wall, Sling, Gate, Target };

struct Segment {
  float x0, y0, x1, y1;
  SegmentKind kind = SegmentKind::Wall;
  int index = 0;  // the target's number for Target segments
};

struct Bumper {
  float x, y, r;
};

struct Flipper {
  float px, py;     // pivot
  float length;
  bool right;       // mirrored: points left from its pivot
  float angle;      // radians, 0 level, positive down the table
  float previous;   // angle at the start of the current step

  float TipX(float a) const;
  float TipY(float a) const;
};

// What one step of the ball touched, for the rules to score.
struct Contacts {
  std::array<bool, kBumperCount> bumpers{};
  std::array<bool, kTargetCount> targets{};
  std::array<bool, kLaneCount> lanes{};
  bool sling = false, flipper = false, wall = false;
};

struct Ball {
  float x = 146, y = kPlungerY, vx = 0, vy = 0;
};

class Table {
 public:
  Table();

  // Advances the flippers toward their held or rest positions and the ball by one step under
  // gravity g (pixels per step squared); fills what the ball touched.
  void Step(Ball& ball, bool leftUp, bool rightUp, float g, Contacts& hit);

  void RaiseTargets() { targetsUp_.fill(true); }
  // Shorter flippers leave a wider drain between their tips: how later levels get harder.
  void SetFlipperLength(float length) { for (Flipper& f : flippers_) f.length = length; }
  bool TargetUp(int i) const { return targetsUp_[static_cast<size_t>(i)]; }
  void DropTarget(int i) { targetsUp_[static_cast<size_t>(i)] = false; }

  const std::vector<Segment>& Segments() const { return segments_; }
  const std::array<Bumper, kBumperCount>& Bumpers() const { return bumpers_; }
  const std::array<Flipper, 2>& Flippers() const { return flippers_; }
  static float LaneX(int i) { return 52.0f + 20.0f * static_cast<float>(i); }

 private:
  void SubStep(Ball& ball, float fraction, float g, Contacts& hit);
  void CollideSegments(Ball& ball, Contacts& hit);
  void CollideBumpers(Ball& ball, Contacts& hit);
  void CollideFlipper(Ball& ball, const Flipper& f, float fraction, Contacts& hit);

  std::vector<Segment> segments_;
  std::array<Bumper, kBumperCount> bumpers_;
  std::array<Flipper, 2> flippers_;
  std::array<bool, kTargetCount> targetsUp_{};
};

}  // namespace qb::games::qrv
