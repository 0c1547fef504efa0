// Dungeon.h -- one level of QDX: nine rooms on a 3 x 3 grid joined by corridors, what the player can
// see from where they stand, and walking distances for monsters and the player's auto-moves.
#pragma once

#include <array>
#include <cstddef>
#include <cstdint>
#include <vector>

#include "core/Rng.h"

namespace qb::games::qdx {

constexpr int kMapW = 80, kMapH = 21;

enum class Tile : uint8_t { Rock, Wall, Floor, Corridor, Door, Stairs };

struct Point {
  int x = 0, y = 0;
  friend bool operator==(const Point&, const Point&) = default;
};

struct Room {
  int x0, y0, x1, y1;  // walls included
  bool Contains(Point p) const { return p.x >= x0 && p.x <= x1 && p.y >= y0 && p.y <= y1; }
  bool Inside(Point p) const { return p.x > x0 && p.x < x1 && p.y > y0 && p.y < y1; }
};

// The eight steps, in the order the keypad reports them: up, up-right, right, ... up-left.
constexpr std::array<Point, 8> kSteps = {{{0, -1}, {1, -1}, {1, 0}, {1, 1}, {0, 1}, {-1, 1}, {-1, 0}, {-1, -1}}};

class Dungeon {
 public:
  static constexpr int kUnreachable = 1 << 20;

  // A fresh level; the player starts at Start(), the stairs down are somewhere else.
  void Generate(Rng& rng);

  static bool InMap(Point p) { return p.x >= 0 && p.x < kMapW && p.y >= 0 && p.y < kMapH; }
  Tile At(Point p) const { return InMap(p) ? tiles_[Index(p)] : Tile::Rock; }
  static bool Walkable(Tile t) { return t == Tile::Floor || t == Tile::Corridor || t == Tile::Door || t == Tile::Stairs; }
  bool Walkable(Point p) const { return Walkable(At(p)); }
  // One step between neighbours: onto a walkable cell, and never diagonally into or out of a doorway.
  bool CanStep(Point from, Point to) const;

  Point Start() const { return start_; }
  Point Stairs() const { return stairs_; }
  const std::vector<Room>& Rooms() const { return rooms_; }
  int StartRoom() const { return startRoom_; }
  // A random free floor cell inside room r.
  Point RandomSpotIn(int r, Rng& rng) const;

  // Recomputes what is visible from p (lit rooms whole, elsewhere a short sight line) and adds it to
  // what the player remembers.
  void See(Point p);
  bool Visible(Point p) const { return InMap(p) && visible_[Index(p)]; }
  bool Seen(Point p) const { return InMap(p) && seen_[Index(p)]; }
  void RevealAll();

  // Steps on walkable cells from `from` to every cell (8 directions); kUnreachable where none.
  // knownOnly walks only cells the player has seen. A fixed array, so a turn's path finding allocates nothing.
  using DistanceMap = std::array<int, kMapW * kMapH>;
  void Distances(Point from, bool knownOnly, DistanceMap& out) const;

  static size_t Index(Point p) { return static_cast<size_t>(p.y * kMapW + p.x); }

 private:
  void Set(Point p, Tile t) { if (InMap(p)) tiles_[Index(p)] = t; }
  void Dig(Point p);
  void JoinAcross(const Room& a, const Room& b, Rng& rng);
  void JoinDown(const Room& a, const Room& b, Rng& rng);
  bool LineOfSight(Point a, Point b) const;

  std::array<Tile, kMapW * kMapH> tiles_{};
  std::array<bool, kMapW * kMapH> visible_{}, seen_{};
  std::vector<Room> rooms_;
  Point start_, stairs_;
  int startRoom_ = 0;
};

}  // namespace qb::games::qdx
