// Dungeon.cpp -- level generation, sight and walking distances.
#include "qdx/Dungeon.h"

#include <algorithm>
#include <cstdlib>

namespace qb::games::qdx {
namespace {

// Builds a level in a flat tile grid, then answers sight and distance queries against it. Generate
// must run first: it carves one room per grid cell, joins neighbours through doors and corridors,
// and only then places the start and stairs. See and RevealAll update the remembered cells, which
// Distances can use as a limit. Movement and path finding share CanStep, so both obey the same
// doorway rule.
constexpr int kGridCols = 3, kGridRows = 3;
constexpr int kBandH = kMapH / kGridRows;  // 7 rows a band
constexpr int kSightX = 11, kSightY = 6;   // cells are twice as tall as wide, so sight is an ellipse

// Multiplying before dividing spreads the remainder: the edges fall at 0, 26, 53 and 80, giving
// widths 26, 27 and 27 with no column lost.
int BandLeft(int c) { return c * kMapW / kGridCols; }
int BandWidth(int c) { return BandLeft(c + 1) - BandLeft(c); }

}  // namespace

void Dungeon::Generate(Rng& rng) {
  tiles_.fill(Tile::Rock);
  visible_.fill(false);
  seen_.fill(false);
  rooms_.clear();
  for (int gy = 0; gy < kGridRows; ++gy)
    for (int gx = 0; gx < kGridCols; ++gx) {
      // Walls included a room is at most one short of its cell both ways, so a corridor always has a
      // free row or column between neighbours.
      int bw = BandWidth(gx), w = rng.Range(6, std::min(18, bw - 2)), h = rng.Range(4, kBandH - 1);
      // With a band 26 wide and w = 18 the offset is 0 to 7, so in the first band the right wall
      // reaches column 24 at most and column 25 stays free.
      int x0 = BandLeft(gx) + rng.Range(0, bw - 1 - w), y0 = gy * kBandH + rng.Range(0, kBandH - 1 - h);
      Room r{x0, y0, x0 + w - 1, y0 + h - 1};
      for (int y = r.y0; y <= r.y1; ++y)
        for (int x = r.x0; x <= r.x1; ++x) Set({x, y}, r.Inside({x, y}) ? Tile::Floor : Tile::Wall);
      rooms_.push_back(r);
    }
  // Relies on the rooms having been pushed row by row.
  auto room = [&](int gx, int gy) -> const Room& { return rooms_[static_cast<size_t>(gy * kGridCols + gx)]; };
  for (int gy = 0; gy < kGridRows; ++gy)
    for (int gx = 0; gx + 1 < kGridCols; ++gx) JoinAcross(room(gx, gy), room(gx + 1, gy), rng);
  for (int gy = 0; gy + 1 < kGridRows; ++gy) {
    // Each row is already linked from side to side, so one guaranteed link down per pair of rows
    // keeps the whole level connected; the 40% extras add loops.
    int must = rng.Below(kGridCols);
    for (int gx = 0; gx < kGridCols; ++gx)
      if (gx == must || rng.Chance(40)) JoinDown(room(gx, gy), room(gx, gy + 1), rng);
  }
  startRoom_ = rng.Below(static_cast<int>(rooms_.size()));
  // An offset of 1 to 8 modulo nine rooms can't land on the start room: start 7 plus 5 gives 12,
  // which wraps to 3.
  int stairsRoom = (startRoom_ + rng.Range(1, static_cast<int>(rooms_.size()) - 1)) % static_cast<int>(rooms_.size());
  start_ = RandomSpotIn(startRoom_, rng);
  stairs_ = RandomSpotIn(stairsRoom, rng);
  Set(stairs_, Tile::Stairs);
}

Point Dungeon::RandomSpotIn(int r, Rng& rng) const {
  const Room& room = rooms_[static_cast<size_t>(std::clamp(r, 0, static_cast<int>(rooms_.size()) - 1))];
  for (int tries = 0; tries < 50; ++tries) {
    Point p{rng.Range(room.x0 + 1, room.x1 - 1), rng.Range(room.y0 + 1, room.y1 - 1)};
    if (At(p) == Tile::Floor) return p;
  }
  return {room.x0 + 1, room.y0 + 1};
}

bool Dungeon::CanStep(Point from, Point to) const {
  if (!Walkable(to)) return false;
  bool diagonal = from.x != to.x && from.y != to.y;
  return !diagonal || (At(from) != Tile::Door && At(to) != Tile::Door);
}

// Changing only rock lets corridors cross while walls and doors stay intact.
void Dungeon::Dig(Point p) {
  if (At(p) == Tile::Rock) Set(p, Tile::Corridor);
}

// A door in a's right wall, one in b's left wall, and a corridor with one bend between them.
void Dungeon::JoinAcross(const Room& a, const Room& b, Rng& rng) {
  // Doors avoid the corners, since a corner has no interior cell straight behind it and doorways
  // can't be entered diagonally.
  Point da{a.x1, rng.Range(a.y0 + 1, a.y1 - 1)}, db{b.x0, rng.Range(b.y0 + 1, b.y1 - 1)};
  Set(da, Tile::Door);
  Set(db, Tile::Door);
  int mx = rng.Range(da.x + 1, db.x - 1);
  for (int x = da.x + 1; x <= mx; ++x) Dig({x, da.y});
  for (int y = std::min(da.y, db.y); y <= std::max(da.y, db.y); ++y) Dig({mx, y});
  for (int x = mx; x < db.x; ++x) Dig({x, db.y});
}

void Dungeon::JoinDown(const Room& a, const Room& b, Rng& rng) {
  Point da{rng.Range(a.x0 + 1, a.x1 - 1), a.y1}, db{rng.Range(b.x0 + 1, b.x1 - 1), b.y0};
  Set(da, Tile::Door);
  Set(db, Tile::Door);
  int my = rng.Range(da.y + 1, db.y - 1);
  for (int y = da.y + 1; y <= my; ++y) Dig({da.x, y});
  for (int x = std::min(da.x, db.x); x <= std::max(da.x, db.x); ++x) Dig({x, my});
  for (int y = my; y < db.y; ++y) Dig({db.x, y});
}

// Bresenham's line walk. The end cells aren't tested, so a wall can itself be seen while blocking
// what lies behind it. From (0,0) to (3,1) it tests (1,0) and (2,1).
bool Dungeon::LineOfSight(Point a, Point b) const {
  int dx = std::abs(b.x - a.x), dy = -std::abs(b.y - a.y);
  int sx = a.x < b.x ? 1 : -1, sy = a.y < b.y ? 1 : -1, err = dx + dy;
  Point p = a;
  while (!(p == b)) {
    if (!(p == a) && !Walkable(p)) return false;
    // Taken once, so both tests below judge the same error even after the first changes err.
    int e2 = 2 * err;
    if (e2 >= dy) err += dy, p.x += sx;
    if (e2 <= dx) err += dx, p.y += sy;
  }
  return true;
}

void Dungeon::See(Point p) {
  visible_.fill(false);
  for (const Room& r : rooms_)
    if (r.Contains(p) && (r.Inside(p) || At(p) == Tile::Door))
      for (int y = r.y0; y <= r.y1; ++y)
        for (int x = r.x0; x <= r.x1; ++x) visible_[Index({x, y})] = true;
  for (int y = p.y - kSightY; y <= p.y + kSightY; ++y)
    for (int x = p.x - kSightX; x <= p.x + kSightX; ++x) {
      Point q{x, y};
      if (!InMap(q)) continue;
      double ex = static_cast<double>(x - p.x) / kSightX, ey = static_cast<double>(y - p.y) / kSightY;
      if (ex * ex + ey * ey > 1.0) continue;
      // Out in the corridors only the next few cells show: a torch, not daylight.
      bool near = std::abs(x - p.x) <= 1 && std::abs(y - p.y) <= 1;
      // Adjacent cells show even if they are rock, with no sight test.
      if (near || (At(q) != Tile::Rock && LineOfSight(p, q) && (At(p) != Tile::Corridor || std::max(std::abs(x - p.x), std::abs(y - p.y)) <= 3)))
        visible_[Index(q)] = true;
    }
  for (size_t i = 0; i < seen_.size(); ++i) seen_[i] = seen_[i] || visible_[i];
}

void Dungeon::RevealAll() {
  // Leaves visible_ alone, so revealed cells out of sight are drawn dim and their monsters stay
  // hidden.
  for (size_t i = 0; i < seen_.size(); ++i) seen_[i] = seen_[i] || tiles_[i] != Tile::Rock;
}

void Dungeon::Distances(Point from, bool knownOnly, DistanceMap& out) const {
  out.fill(kUnreachable);
  if (!InMap(from)) return;
  // Breadth first: a cell is queued once, when first reached, so the queue never holds more than every cell.
  std::array<Point, kMapW * kMapH> queue;
  size_t head = 0, tail = 0;
  queue[tail++] = from;
  out[Index(from)] = 0;
  while (head < tail) {
    Point p = queue[head++];
    int d = out[Index(p)] + 1;
    for (Point s : kSteps) {
      Point q{p.x + s.x, p.y + s.y};
      // CanStep goes first because it rejects cells off the map, which read as rock, before Index
      // uses them.
      if (!CanStep(p, q) || (knownOnly && !Seen(q)) || out[Index(q)] <= d) continue;
      out[Index(q)] = d;
      queue[tail++] = q;
    }
  }
}

}  // namespace qb::games::qdx
