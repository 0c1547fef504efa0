// glim.cpp -- GLIM, a fixed shooter: hold the line against marching, diving waves of glimmers.
// Waves march side to side and step down; from wave 2 some break off and dive. Each wave is faster.
#include <algorithm>
#include <array>
#include <cstdlib>
#include <string>
#include <vector>

#include "core/ArcadeGame.h"

namespace qb::games {
namespace {

constexpr int kMaxCols = 11, kRows = 4;  // columns grow with the field's width
// An 8 x 7 alien sits 4 right and 3 down in its 16 x 13 cell. Drawing, hit tests and bunker wear
// each repeat these offsets, so they must change together.
constexpr int kCellW = 16, kCellH = 13;
constexpr int kShipY = 14;           // ship top, from the bottom edge
constexpr int kMaxShots = 2;
// Burst stops adding at this number, which keeps the list within the room OnReset reserves.
constexpr size_t kMaxSparks = 200;
constexpr size_t kBombsKept = 16;  // room for the bombs of waves up to 14 (2 + wave may fall at once)
constexpr int kExtraLifeEvery = 5000;
constexpr int kRespawnFrames = 60;

// The sprites lie in pairs, two poses for each kind: kind 1 with frame 7 picks index 1 * 2 + 1 =
// 3. Any growing counter can serve as frame, since just its lowest bit counts.
const Sprite& AlienSprite(int kind, int frame) {
  static const std::array<Sprite, 6> sprites = {
      Sprite::FromArt({"...##...", "..####..", ".##..##.", "########", "..#..#..", ".#.##.#.", "#......#"},
                      {{'#', pal::kMagentas + 2}}),
      Sprite::FromArt({"...##...", "..####..", ".##..##.", "########", ".#.##.#.", "#......#", ".#....#."},
                      {{'#', pal::kMagentas + 2}}),
      Sprite::FromArt({"..#..#..", "...##...", ".######.", "##.##.##", "########", ".#....#.", "#......#"},
                      {{'#', pal::kCyans + 3}}),
      Sprite::FromArt({"..#..#..", "#..##..#", "#######.", "##.##.##", ".######.", "..#..#..", ".#....#."},
                      {{'#', pal::kCyans + 3}}),
      Sprite::FromArt({".######.", "##.##.##", "########", "..#..#..", ".#.##.#.", "#.#..#.#", "........"},
                      {{'#', pal::kYellows + 4}}),
      Sprite::FromArt({".######.", "##.##.##", "########", ".#....#.", "#.#..#.#", ".#....#.", "........"},
                      {{'#', pal::kYellows + 4}}),
  };
  return sprites[static_cast<size_t>((kind % 3) * 2 + (frame & 1))];
}

const Sprite& SaucerSprite() {
  static const Sprite s = Sprite::FromArt(
      {".....######.....", "...##########...", "..##.##.##.##.##.", "################", "..###..##..###..", "...#........#..."},
      {{'#', pal::kLightRed}});
  return s;
}

constexpr int kSaucerY = 20;
constexpr int kBunkerW = 16, kBunkerH = 8;
constexpr const char* kBunkerArt[kBunkerH] = {"...##########...", "..############..", ".##############.",
                                              "################", "################", "######....######",
                                              "#####......#####", "#####......#####"};

// A shield the ship hides under; shots and bombs from either side wear it away a few cells at a time.
struct Bunker {
  int x = 0, y = 0;
  std::array<bool, kBunkerW * kBunkerH> cells{};

  // Takes field pixels, not cell numbers; a point outside the bunker is simply not solid.
  bool Solid(int px, int py) const {
    int cx = px - x, cy = py - y;
    return cx >= 0 && cy >= 0 && cx < kBunkerW && cy < kBunkerH && cells[static_cast<size_t>(cy * kBunkerW + cx)];
  }
  // The + 1 fattens the circle: radius 0 clears one cell, radius 1 a full 3 x 3 block, and radius
  // 2 a 5 x 5 block without its four corners. Cells beyond the bunker are skipped, so hits at its
  // rim are fine.
  void Erase(int px, int py, int radius) {
    for (int dy = -radius; dy <= radius; ++dy)
      for (int dx = -radius; dx <= radius; ++dx) {
        int cx = px + dx - x, cy = py + dy - y;
        if (cx >= 0 && cy >= 0 && cx < kBunkerW && cy < kBunkerH && dx * dx + dy * dy <= radius * radius + 1)
          cells[static_cast<size_t>(cy * kBunkerW + cx)] = false;
      }
  }
};

const Sprite& ShipSprite() {
  static const Sprite s = Sprite::FromArt(
      {".....#.....", "....###....", "....#o#....", ".#.#####.#.", "###########", "##.##.##.##", "#....#....#"},
      {{'#', pal::kLightGreen}, {'o', pal::kWhite}});
  return s;
}

// A marching alien has no position of its own: it follows from its slot in grid_ plus gridX_ and
// gridY_. A dead alien keeps its slot, so the others never shift.
struct Alien {
  bool alive = false;
  int kind = 0;
  bool diving = false;
  // This is the sprite's centre; its top left corner is x - 4, y - 3.
  float x = 0, y = 0;        // while diving: its own position
  float vx = 0, vy = 0;
};

struct Shot {
  int x = 0, y = 0;
};

// Also serves for bombs, which use x, y and vy, and for queued bursts, which use just x and y;
// their other fields stay zero.
struct Spark {
  float x, y, vx, vy;
  int life;
  uint8_t colour;
};

class Glim : public ArcadeGame {
 public:
  Glim() : ArcadeGame('G', 5000) {
    style.title = pal::kLightGreen;
    style.accent = pal::kYellow;
  }
  const GameInfo& Info() const override { return info_; }

  void KeyLabels(Results& out) const override {
    out.KeyLabel(KeySlot::Left, "left").KeyLabel(KeySlot::Right, "right").KeyLabel(KeySlot::Fire1, "fire");
  }

 protected:
  void OnReset(Context& ctx, Canvas& canvas) override {
    ClearRound();
    // The size must be known before the columns and the stars, which are both worked out from it.
    w_ = canvas.Width();
    h_ = canvas.Height();
    // Width 160 gives (160 - 48) / 16 = 7 columns; width 240 gives 12, clamped to 11. The 48
    // pixels left over are the formation's room to march.
    cols_ = std::clamp((w_ - 48) / kCellW, 7, kMaxCols);
    // Room for what a round's lists reach, so a step adds to them without allocating.
    shots_.reserve(kMaxShots);
    pendingBursts_.reserve(kMaxShots + 1);  // a shot's hit each, and the saucer's
    sparks_.reserve(kMaxSparks);
    bombs_.reserve(kBombsKept);
    stars_.clear();
    // Each star is x, y and a speed from 1 to 3. StepStars divides by 4 minus the speed, so the
    // speed must stay below 4.
    for (int i = 0; i < 40; ++i) stars_.push_back({ctx.rng.Below(w_), ctx.rng.Below(h_), ctx.rng.Range(1, 3)});
  }

  void HowToPlay(const Context& ctx, std::vector<std::string_view>& lines) const override {
    // The lines are views, not copies. They point at string literals, which outlive the call; a
    // string built here would not.
    lines = {"LEFT/RIGHT: MOVE", ctx.Touch() ? "FIRE BUTTON: SHOOT" : "FIRE: SHOOT", "", "CLEAR EACH WAVE.",
            "HIDE UNDER SHIELDS.", "DIVERS SCORE DOUBLE,", "SAUCERS A MYSTERY.", "DON'T LET THEM LAND!",
            "", "EXTRA SHIP EVERY", "5000 POINTS"};
  }

  // What a round leaves on the field (shots, bombs, sparks, the saucer's score, the march) goes with it, so a
  // new round, and a replayed one, starts from the same field.
  void ClearRound() {
    shots_.clear();
    bombs_.clear();
    sparks_.clear();
    pendingBursts_.clear();
    cooldown_ = safeFrames_ = saucerScoreFrames_ = marchStep_ = 0;
  }

  // StartWave and the march read wave, so it must already hold the round's first wave when this
  // runs.
  void NewGame(Context& ctx, Results& out) override {
    ClearRound();
    shipX_ = w_ / 2;
    nextExtra_ = kExtraLifeEvery;
    deadFrames_ = 0;
    StartWave(ctx, out);
  }

  void OnCheat(int key, Context& ctx, Results& out) override {
    if (key == 'L' || key == 'l') {
      lives = std::min(lives + 1, 6);
      out.Sound("extra_life");
    } else if (key == 'W' || key == 'w') {
      // Skipping rebuilds the field at once and pays no clear bonus, unlike clearing the wave in
      // PlayStep.
      ++wave;
      StartWave(ctx, out);
    }
  }

  // The order matters: the ship moves and fires before shots fly, and shots hit before the
  // formation marches, so a hit is judged against the positions last drawn. The wave's end is
  // checked last, after everything that can remove an alien.
  void PlayStep(const Input& in, Context& ctx, Results& out) override {
    StepStars();
    StepSparks();
    if (bannerFrames_ > 0) --bannerFrames_;
    // While the ship is gone the rest of the field keeps moving. Running out of lives is acted on
    // when the countdown ends, so the last explosion is seen before the game closes.
    if (deadFrames_ > 0) {
      if (--deadFrames_ == 0) {
        if (lives <= 0) return EndGame(ctx, out);
        shipX_ = w_ / 2;
        // The new ship cannot be hit for about a second's worth of steps at 60 a second, and bombs
        // already falling are removed.
        safeFrames_ = 60;
        bombs_.clear();
      }
    } else {
      StepShip(in, out);
    }
    if (safeFrames_ > 0) --safeFrames_;
    StepShots(ctx, out);
    StepSaucer(ctx, out);
    // A wave's banner starts at 60, so the formation stands still for the first 30 steps.
    if (bannerFrames_ < 30) StepFormation(ctx, out);
    StepDivers(ctx, out);
    StepBombs(ctx, out);
    // With 4990 points, a 20 point hit gives 5010: one ship, and the next is due at 10000. At most
    // one is given per step, so a jump over two thresholds pays the second a step later.
    if (score >= nextExtra_) {
      nextExtra_ += kExtraLifeEvery;
      lives = std::min(lives + 1, 6);
      out.Sound("extra_life").Message("EXTRA SHIP!");
    }
    // If the last alien goes while the ship is exploding, the next wave waits for the ship's
    // return, or never comes if that was the last life.
    if (AliveCount() == 0 && deadFrames_ == 0) {
      // Paid for the wave just cleared, so it must come before the increment: wave 3 pays 300.
      AddScore(100 * wave);
      ++wave;
      StartWave(ctx, out);
    }
  }

  void DrawTitleBackdrop(Canvas& c, const Context& ctx) override {
    c.Clear(pal::kBlack);
    // The drift is worked out from ctx.frame and stars_ stays untouched: at frame 10 a star of
    // speed 3 is drawn 15 pixels lower, wrapped at the bottom.
    for (const auto& s : stars_) c.Set(s[0], (s[1] + ctx.frame * s[2] / 2) % h_, s[2] == 3 ? pal::kGrey0 + 4 : pal::kGrey0 + 10);
    if (TitlePage(ctx) != 0) return;  // text pages and initials entry: stars only
    for (int i = 0; i < 3; ++i)
      c.Draw(AlienSprite(2 - i, ctx.frame / 15), w_ / 2 - 30 + i * 24, h_ / 2 + 8, false, 1);
    c.Draw(ShipSprite(), w_ / 2 - 5, h_ / 2 + 28);
  }

  void DrawPlay(Canvas& c, const Context& ctx) override {
    c.Clear(pal::kBlack);
    for (const auto& s : stars_) c.Set(s[0], s[1], s[2] == 3 ? pal::kGrey0 + 4 : pal::kGrey0 + 10);
    // Marching aliens change pose with each march step, so their legs quicken with the formation;
    // divers change by time instead.
    int frame = marchStep_ / 1;
    for (int r = 0; r < kRows; ++r)
      for (int col = 0; col < cols_; ++col) {
        const Alien& a = grid_[static_cast<size_t>(r * cols_ + col)];
        if (!a.alive) continue;
        if (a.diving) c.Draw(AlienSprite(a.kind, ctx.frame / 6), static_cast<int>(a.x) - 4, static_cast<int>(a.y) - 3);
        else c.Draw(AlienSprite(a.kind, frame), gridX_ + col * kCellW + 4, gridY_ + r * kCellH + 3);
      }
    for (const auto& s : shots_) c.FillRect(s.x, s.y, 1, 4, pal::kWhite);
    for (const auto& b : bombs_) {
      c.FillRect(static_cast<int>(b.x), static_cast<int>(b.y), 2, 4, (ctx.frame / 3) % 2 ? pal::kLightRed : pal::kYellow);
    }
    for (const auto& p : sparks_) c.Set(static_cast<int>(p.x), static_cast<int>(p.y), p.colour);
    // A ship that cannot be hit blinks, three frames shown and three hidden.
    if (deadFrames_ == 0 && lives > 0 && (safeFrames_ == 0 || (ctx.frame / 3) % 2 == 0))
      c.Draw(ShipSprite(), shipX_ - 5, h_ - kShipY);
    for (const auto& b : bunkers_)
      for (int r = 0; r < kBunkerH; ++r)
        for (int col = 0; col < kBunkerW; ++col)
          if (b.cells[static_cast<size_t>(r * kBunkerW + col)]) c.Set(b.x + col, b.y + r, pal::kGreens + 6);
    // A direction of 0 means there is no saucer, so this one field is also its visible flag.
    if (saucerDir_ != 0) c.Draw(SaucerSprite(), static_cast<int>(saucerX_), kSaucerY);
    if (saucerScoreFrames_ > 0)
      c.Text(saucerScoreX_, kSaucerY, std::to_string(saucerScore_), pal::kLightRed, 1, Align::Centre);
    c.HLine(0, w_ - 1, h_ - 5, pal::kGreens + 12);
    DrawHud(c);
    if (bannerFrames_ > 0) {
      c.TextShadow(w_ / 2, h_ / 2 - 10, "WAVE " + std::to_string(wave), pal::kYellow, pal::kRed, 2, Align::Centre);
      if (wave > 1) c.TextCentred(h_ / 2 + 10, "GET READY", pal::kLightGrey);
    }
  }

  std::string DebugText() const override {
    return "A" + std::to_string(AliveCount()) + " B" + std::to_string(bombs_.size());
  }

 private:
  // Divers count as alive. Running over the whole array is right because StartWave leaves the
  // slots beyond the field's columns dead.
  int AliveCount() const {
    int n = 0;
    for (const auto& a : grid_) n += a.alive;
    return n;
  }

  // Marching gets faster with the wave and as the formation thins out.
  int MarchInterval() const {
    int alive = AliveCount();
    int base = std::max(2, 14 - 2 * wave);
    // Steps between marches. In wave 1 with 7 columns the base is 12: all 28 aliens give 14, half
    // of them 8, and the last one 12 / 28 + 2 = 2. From wave 6 the base is 2, so a full formation
    // marches every 4 steps.
    return base * alive / (kRows * cols_) + 2;
  }

  void StartWave(Context& ctx, Results& out) {
    grid_.fill(Alien{});  // also the slots past this field's columns
    for (int r = 0; r < kRows; ++r)
      for (int col = 0; col < cols_; ++col) {
        // Rows are packed by cols_, not by kMaxCols, so each index into grid_ must use the same r
        // * cols_ + col.
        Alien& a = grid_[static_cast<size_t>(r * cols_ + col)];
        a = Alien{};
        a.alive = true;
        // The top row is worth 30 points, the second 20 and the two lowest 10, through (kind + 1)
        // * 10 in HitAlien.
        a.kind = r == 0 ? 2 : r < 2 ? 1 : 0;
      }
    gridX_ = (w_ - cols_ * kCellW) / 2;
    // Later waves start lower: 30 in wave 1, 34 in wave 2, and 46 from wave 5 on.
    gridY_ = 30 + std::min(wave - 1, 4) * 4;
    MakeBunkers();
    saucerDir_ = 0;
    // 400 to 799 steps, which begin to run once the banner is gone.
    saucerClock_ = 400 + ctx.rng.Below(400);
    dir_ = 1;
    marchClock_ = 0;
    bombs_.clear();
    shots_.clear();
    bannerFrames_ = 60;
    diveClock_ = 150 + ctx.rng.Below(60);
    out.Sound("wave_start").Add("metaaction:", "wavestart");
  }

  // Speed 3 moves a pixel each step, speed 2 every second step and speed 1 every third; a star
  // leaving the bottom returns at the top in the same column.
  void StepStars() {
    for (auto& s : stars_)
      if ((roundFrames % (4 - s[2])) == 0 && ++s[1] >= h_) s[1] = 0;
  }

  void StepSparks() {
    // The small addition to vy is gravity: sparks fly up, slow and fall.
    for (auto& p : sparks_) p.x += p.vx, p.y += p.vy, p.vy += 0.05f, --p.life;
    std::erase_if(sparks_, [](const Spark& p) { return p.life <= 0; });
  }

  // Sideways speed lies between -1.5 and 1.5 and vertical speed between -2.1 and 0.9, so most
  // sparks start upward; they last 12 to 23 steps. When the list is full the rest of the burst is
  // left out.
  void Burst(Context& ctx, float x, float y, uint8_t colour, int n) {
    for (int i = 0; i < n && sparks_.size() < kMaxSparks; ++i)
      sparks_.push_back({x, y, (ctx.rng.Unit() - 0.5f) * 3, (ctx.rng.Unit() - 0.7f) * 3, 12 + ctx.rng.Below(12), colour});
  }

  void StepShip(const Input& in, Results& out) {
    int speed = 2;
    if (in.Held(key::kLeft)) shipX_ -= speed;
    if (in.Held(key::kRight)) shipX_ += speed;
    // The ship is drawn from 5 left to 5 right of shipX_, so these limits leave one pixel free at
    // either side.
    shipX_ = std::clamp(shipX_, 6, w_ - 7);
    if (cooldown_ > 0) --cooldown_;
    // Either fire button shoots: on a keyboard Space (the shell's FIRE2) is where a player looks first.
    constexpr int kFire = key::kFire1 | key::kFire2;
    // Holding the button repeats the shot as the cooldown runs out, every 9 steps while fewer than
    // kMaxShots are flying. A tap during the cooldown is not remembered.
    bool fire = in.Pressed(kFire) || (in.Held(kFire) && cooldown_ == 0);
    // No shot leaves while the banner is at 45 or more, the first 15 steps of a wave.
    if (fire && cooldown_ == 0 && static_cast<int>(shots_.size()) < kMaxShots && bannerFrames_ < 45) {
      shots_.push_back({shipX_, h_ - kShipY - 4});
      cooldown_ = 9;
      out.Sound("shoot");
    }
  }

  // Sets hit and points just when it returns true. The boxes are the 8 x 7 pixels where DrawPlay
  // puts the sprites.
  bool HitAlien(int x, int y, Alien*& hit, int& points) {
    for (int r = 0; r < kRows; ++r)
      for (int col = 0; col < cols_; ++col) {
        Alien& a = grid_[static_cast<size_t>(r * cols_ + col)];
        if (!a.alive) continue;
        int ax = a.diving ? static_cast<int>(a.x) - 4 : gridX_ + col * kCellW + 4;
        int ay = a.diving ? static_cast<int>(a.y) - 3 : gridY_ + r * kCellH + 3;
        if (x >= ax && x < ax + 8 && y >= ay && y < ay + 7) {
          hit = &a;
          // A top row alien pays 30 in formation and (2 + 1) * 10 * 2 = 60 while diving.
          points = (a.kind + 1) * 10 * (a.diving ? 2 : 1);
          return true;
        }
      }
    return false;
  }

  // Called for each wave, so damage never carries over.
  void MakeBunkers() {
    bunkers_.clear();
    int n = w_ >= 200 ? 4 : 3;
    for (int i = 0; i < n; ++i) {
      Bunker b;
      // Centres each bunker in an equal share of the width: at 160 with three bunkers the centres
      // are 26, 80 and 133, so the left edges are 18, 72 and 125.
      b.x = w_ * (2 * i + 1) / (2 * n) - kBunkerW / 2;
      b.y = h_ - kShipY - 26;
      for (int r = 0; r < kBunkerH; ++r)
        for (int col = 0; col < kBunkerW; ++col) b.cells[static_cast<size_t>(r * kBunkerW + col)] = kBunkerArt[r][col] == '#';
      bunkers_.push_back(b);
    }
  }

  // True when (x, y) is inside a bunker's solid part; the hit wears the bunker away around it.
  bool HitBunker(int x, int y, int radius) {
    for (auto& b : bunkers_)
      if (b.Solid(x, y)) {
        b.Erase(x, y, radius);
        return true;
      }
    return false;
  }

  void StepSaucer(Context& ctx, Results& out) {
    if (saucerScoreFrames_ > 0) --saucerScoreFrames_;
    if (saucerDir_ == 0) {
      // The short circuit keeps the clock from running while the banner shows.
      if (bannerFrames_ == 0 && --saucerClock_ <= 0) {
        saucerDir_ = ctx.rng.Chance(50) ? 1 : -1;
        // It enters from just outside the field. Both starting points lie within the limits tested
        // below, or the saucer would be removed as soon as it moved.
        saucerX_ = saucerDir_ > 0 ? -16.0f : static_cast<float>(w_);
      }
      return;
    }
    saucerX_ += 0.9f * static_cast<float>(saucerDir_);
    if (roundFrames % 10 == 0) out.Sound("saucer");
    if (saucerX_ < -20 || saucerX_ > static_cast<float>(w_ + 4)) {
      saucerDir_ = 0;
      saucerClock_ = 500 + ctx.rng.Below(500);
    }
  }

  bool HitSaucer(int x, int y, Context& ctx, Results& out) {
    if (saucerDir_ == 0 || y < kSaucerY || y >= kSaucerY + 6 || x < saucerX_ || x >= saucerX_ + 16) return false;
    // One of 50, 100, 150, 200, 250 or 300 points.
    saucerScore_ = 50 * ctx.rng.Range(1, 6);
    saucerScoreX_ = static_cast<int>(saucerX_) + 8;
    saucerScoreFrames_ = 45;
    AddScore(saucerScore_);
    // Queued, not set off here; StepFormation turns the entry into sparks and picks their colour.
    pendingBursts_.push_back({saucerX_ + 8, static_cast<float>(kSaucerY + 3), 0, 0, 0, 0});
    saucerDir_ = 0;
    saucerClock_ = 500 + ctx.rng.Below(500);
    out.Sound("saucer_hit");
    return true;
  }

  void StepShots(Context& ctx, Results& out) {
    for (auto& s : shots_) {
      s.y -= 5;
      Alien* hit = nullptr;
      int points = 0;
      // The tests stop at the first success, so one shot wears a bunker or hits the saucer or an
      // alien, never two of them. Both ends of the line are tried against a bunker.
      if (HitBunker(s.x, s.y, 1) || HitBunker(s.x, s.y + 3, 1) || HitSaucer(s.x, s.y, ctx, out)) {
        // Moving a spent shot far above the field marks it for the erase after the loop; erasing
        // here would upset the loop over shots_.
        s.y = -100;
      } else if (HitAlien(s.x, s.y, hit, points) || HitAlien(s.x, s.y + 2, hit, points)) {
        hit->alive = false;
        AddScore(points);
        out.Sound("alien_hit");
        Spark burst{static_cast<float>(s.x), static_cast<float>(s.y), 0, 0, 0, 0};
        pendingBursts_.push_back(burst);
        s.y = -100;
      }
    }
    std::erase_if(shots_, [](const Shot& s) { return s.y < 10; });
  }

  void StepFormation(Context& ctx, Results& out) {
    if (++marchClock_ >= MarchInterval()) {
      marchClock_ = 0;
      ++marchStep_;
      out.Sound("march" + std::to_string(marchStep_ % 4 + 1));
      // Just the aliens still marching set the edges, so a formation that has lost its outer
      // columns travels further before turning. If none march, maxCol stays -1 and nothing moves.
      int minCol = cols_, maxCol = -1, maxRow = -1;
      for (int r = 0; r < kRows; ++r)
        for (int col = 0; col < cols_; ++col)
          if (grid_[static_cast<size_t>(r * cols_ + col)].alive && !grid_[static_cast<size_t>(r * cols_ + col)].diving)
            minCol = std::min(minCol, col), maxCol = std::max(maxCol, col), maxRow = std::max(maxRow, r);
      if (maxCol >= 0) {
        // Where the edges would be after this step: in a fresh 160 wide field gridX_ is 24, so
        // left is 30 and right is 24 + 96 + 12 + 2 = 134.
        int left = gridX_ + minCol * kCellW + 4 + dir_ * 2, right = gridX_ + maxCol * kCellW + 12 + dir_ * 2;
        // At an edge the formation drops 6 pixels instead of moving sideways, then marches the
        // other way next time.
        if (left < 2 || right > w_ - 2) {
          dir_ = -dir_;
          gridY_ += 6;
        } else {
          gridX_ += dir_ * 2;
        }
        // The 10 is the 3 pixel offset plus the alien's 7 rows, so this compares the lowest row's
        // bottom with the ship's top.
        if (gridY_ + maxRow * kCellH + 10 >= h_ - kShipY) {
          // KillShip keeps lives at 0 and starts the countdown after which PlayStep ends the game.
          // If the ship is already exploding KillShip does nothing, but the running countdown then
          // finds no lives and ends it just the same.
          lives = 0;  // they landed: the game is over whatever lives were left
          KillShip(ctx, out);
        }
      }
    }
    // Marching aliens plough through the bunkers they reach.
    for (int r = 0; r < kRows; ++r)
      for (int col = 0; col < cols_; ++col) {
        const Alien& a = grid_[static_cast<size_t>(r * cols_ + col)];
        if (!a.alive || a.diving) continue;
        // The box must match the drawn alien. Radius 0 then removes exactly the cells it covers,
        // without the ragged rim a shot leaves.
        int ax = gridX_ + col * kCellW + 4, ay = gridY_ + r * kCellH + 3;
        for (auto& b : bunkers_)
          if (ay + 7 >= b.y && ay < b.y + kBunkerH && ax + 8 > b.x && ax < b.x + kBunkerW)
            for (int yy = ay; yy < ay + 7; ++yy)
              for (int xx = ax; xx < ax + 8; ++xx) b.Erase(xx, yy, 0);
      }
    // Shots run earlier in the same step, so once the formation is moving a hit shows its sparks
    // at once.
    for (const auto& b : pendingBursts_) Burst(ctx, b.x, b.y, pal::kYellow, 10);
    pendingBursts_.clear();
    // Bombs: a random bottom alien of a column drops one; more often on later waves.
    int chance = std::min(6 + wave * 3, 30);
    // Each step has chance in 400: 9 in wave 1, about one bomb in 44 steps, rising to 30 from wave
    // 8. Wave 1 allows three bombs in the air at once.
    if (deadFrames_ == 0 && ctx.rng.Below(400) < chance && bombs_.size() < static_cast<size_t>(2 + wave)) {
      // Half the bombs come from the column over the ship, so no corner of the field is safe.
      int col = ctx.rng.Chance(50) ? std::clamp((shipX_ - gridX_) / kCellW, 0, cols_ - 1) : ctx.rng.Below(cols_);
      // Searches upward from the bottom row, so a bomb never falls through a marching alien of its
      // own column. An empty column drops nothing this step.
      for (int r = kRows - 1; r >= 0; --r) {
        const Alien& a = grid_[static_cast<size_t>(r * cols_ + col)];
        if (a.alive && !a.diving) {
          // Starts at the middle of the cell, just under the alien. It falls 1.35 pixels a step in
          // wave 1 and 2.4 from wave 8.
          bombs_.push_back({static_cast<float>(gridX_ + col * kCellW + 8), static_cast<float>(gridY_ + r * kCellH + 10),
                            0, 1.2f + 0.15f * std::min(wave, 8), 0, 0});
          out.Sound("bomb");
          break;
        }
      }
    }
  }

  void StepDivers(Context& ctx, Results& out) {
    if (wave >= 2 && deadFrames_ == 0 && --diveClock_ <= 0) {
      // Wave 2 waits 130 to 189 steps between dives; from wave 8 it is 40 to 99.
      diveClock_ = std::max(40, 160 - wave * 15) + ctx.rng.Below(60);
      int pick = ctx.rng.Below(kRows * cols_);
      // Starts at a random slot and wraps round, so a marching alien is found whenever one is
      // left, however thin the formation.
      for (int i = 0; i < kRows * cols_; ++i) {
        Alien& a = grid_[static_cast<size_t>((pick + i) % (kRows * cols_))];
        if (a.alive && !a.diving) {
          int idx = (pick + i) % (kRows * cols_);
          a.diving = true;
          // Column and row come back from the index, and 8 and 6 lead to the sprite's centre, so
          // the alien does not jump as it leaves its place.
          a.x = static_cast<float>(gridX_ + (idx % cols_) * kCellW + 8);
          a.y = static_cast<float>(gridY_ + (idx / cols_) * kCellH + 6);
          a.vx = 0;
          a.vy = 1.0f + 0.1f * std::min(wave, 8);
          out.Sound("swoop");
          break;
        }
      }
    }
    for (auto& a : grid_) {
      if (!a.alive || !a.diving) continue;
      // Steer gently toward the ship: fair to dodge, deadly to ignore.
      float target = static_cast<float>(shipX_) - a.x;
      // Each step adds 0.06 toward the ship, up to 1.6 sideways. A diver that has overshot must
      // first lose its speed, which is what lets the player dodge it.
      a.vx = std::clamp(a.vx + (target > 0 ? 0.06f : -0.06f), -1.6f, 1.6f);
      a.x += a.vx;
      a.y += a.vy;
      if (deadFrames_ == 0 && safeFrames_ == 0 && std::abs(a.x - static_cast<float>(shipX_)) < 8 &&
          a.y > static_cast<float>(h_ - kShipY - 3) && a.y < static_cast<float>(h_ - kShipY + 7)) {
        // The alien dies with the ship and pays nothing, but it still counts toward clearing the
        // wave.
        a.alive = false;
        KillShip(ctx, out);
      }
      if (a.y > static_cast<float>(h_ + 8)) a.alive = false;  // gone below: it escaped, no points
    }
  }

  void StepBombs(Context& ctx, Results& out) {
    for (auto& b : bombs_) {
      b.y += b.vy;
      // Tests just below the bomb's four pixels, and tears a wider hole than a shot does.
      if (HitBunker(static_cast<int>(b.x), static_cast<int>(b.y) + 4, 2)) {
        // Puts the bomb below the ground line so that the erase after the loop removes it.
        b.y = 1e6f;
        continue;
      }
      // Bombs pass through a ship that is exploding or still in its safe time.
      if (deadFrames_ == 0 && safeFrames_ == 0 && b.y + 4 >= static_cast<float>(h_ - kShipY + 2) &&
          b.y < static_cast<float>(h_ - kShipY + 7) && std::abs(b.x - static_cast<float>(shipX_)) < 6) {
        b.y = 1e6f;
        KillShip(ctx, out);
      }
    }
    std::erase_if(bombs_, [this](const Spark& b) { return b.y > static_cast<float>(h_ - 5); });
  }

  void KillShip(Context& ctx, Results& out) {
    // Several things can hit in one step; the first starts the countdown and the others return
    // here, so one explosion costs one life.
    if (deadFrames_ > 0) return;
    lives = std::max(0, lives - 1);
    deadFrames_ = kRespawnFrames;
    Burst(ctx, static_cast<float>(shipX_), static_cast<float>(h_ - kShipY + 3), pal::kLightGreen, 30);
    Burst(ctx, static_cast<float>(shipX_), static_cast<float>(h_ - kShipY + 3), pal::kWhite, 15);
    out.Sound("player_hit").Add("metaaction:", "playerdeath");
  }

  // Designated initializers must keep the order of the fields in GameInfo. The first resolution is
  // the one a newly selected game gets, and the cheat letters must match those OnCheat tests.
  GameInfo info_{.name = "Glim",
                 .sku = "glim",
                 .controls = "LR1",
                 .schemePortrait = "lr1",
                 .schemeLandscape = "",
                 .landscapeZoom = 2,
                 .cheats = {{'L', true, "Extra life"}, {'W', false, "Skip to next wave"}},
                 .keywords = {"shooter", "aliens", "waves", "classic"},
                 .lateReveal = 0,
                 .resolutions = {{160, 200}, {240, 200}}};
  int w_ = 160, h_ = 200;
  // Sized for the widest field; a narrower one uses the first kRows * cols_ slots and leaves the
  // rest dead.
  std::array<Alien, kRows * kMaxCols> grid_{};
  int cols_ = 7;
  int gridX_ = 0, gridY_ = 0, dir_ = 1, marchClock_ = 0, marchStep_ = 0;
  // Apart from shipX_, these count down in steps and rest at 0, except that diveClock_ starts a
  // dive when it runs out.
  int shipX_ = 80, cooldown_ = 0, deadFrames_ = 0, safeFrames_ = 0, bannerFrames_ = 0, diveClock_ = 0;
  int nextExtra_ = kExtraLifeEvery;
  std::vector<Bunker> bunkers_;
  float saucerX_ = -100;
  int saucerDir_ = 0, saucerClock_ = 0, saucerScore_ = 0, saucerScoreX_ = 0, saucerScoreFrames_ = 0;
  std::vector<Shot> shots_;
  std::vector<Spark> bombs_, sparks_, pendingBursts_;
  std::vector<std::array<int, 3>> stars_;
};

}  // namespace

// The number fixes Glim's place in the shell's list and enters the seed ResetCurrent makes, so
// changing it changes the random sequence too.
QB_REGISTER_GAME(Glim, 0);

}  // namespace qb::games
