// brov.cpp -- BROV, a brick breaker: keep the ball in play with the paddle and clear each wall of bricks.
// The paddle follows a finger on the touch stripe (an absolute place), a stroke area (a speed) or the
// arrow keys. Each level is a new wall, a faster ball and a narrower paddle; capsules give help.
#include <algorithm>
#include <array>
#include <cmath>
#include <cstdio>
#include <string>
#include <vector>

#include "core/ArcadeGame.h"

namespace qb::games {
namespace {

// The numbers here and below fit together: 10 columns of 15 fill the field from 5 to 155, and 8
// rows of 8 reach from 30 to 94. HitBricks finds a cell by plain division, so a change to one must
// be matched in the others.
constexpr int kCols = 10, kRows = 8;
constexpr int kBrickW = 15, kBrickH = 8;
constexpr int kFieldLeft = 5, kFieldRight = 155, kFieldTop = 21;
constexpr int kBricksTop = 30;
constexpr int kPaddleY = 184, kPaddleH = 4;
constexpr float kBallR = 2.0f;
constexpr int kSubSteps = 4;            // ball moves in quarter steps so it never skips a brick
constexpr int kAutoServeFrames = 120;   // a ball waiting on the paddle goes by itself after 4 s
constexpr int kInterludeFrames = 75;
constexpr int kExtraLifeEvery = 5000;

// Walls as text art, ten bricks a row: "1".."6" one hit (colour and points by digit), "#" two hits.
const std::array<std::array<const char*, kRows>, 6> kLevels = {{
    {"..........", "1111111111", "2222222222", "3333333333", "4444444444", "5555555555", "", ""},
    {"....66....", "...5555...", "..444444..", ".33333333.", "2222222222", "1#1#1#1#1#", "", ""},
    {"1.1.1.1.1.", ".2.2.2.2.2", "3.3.3.3.3.", ".4.4.4.4.4", "5.5.5.5.5.", ".6.6.6.6.6", "", ""},
    {"##########", "#12345612#", "#21654321#", "#........#", "#..6666..#", "##########", "", ""},
    {"....55....", "...4444...", "..3#33#3..", ".22222222.", "..1#11#1..", "...6666...", "....66....", ""},
    {"##########", "1111111111", "..........", "##########", "2222222222", "3333333333", "##########", ""},
}};

// Highlight, face and shadow of each brick digit; 0 is steel, 7 cracked steel.
struct BrickColours {
  uint8_t light, face, dark;
};
// Entry 7 does not come from the wall art: DrawBrick asks for it when a steel brick has one hit
// left. Numbers outside 0 to 7 are clamped to the nearest entry.
const BrickColours& ColoursOf(int digit) {
  static constexpr std::array<BrickColours, 8> table = {{
      {16, 20, 25}, {52, 34, 40}, {56, 59, 62}, {66, 70, 74}, {91, 98, 106}, {128, 131, 134}, {163, 167, 170},
      {19, 23, 28},
  }};
  return table[static_cast<size_t>(std::clamp(digit, 0, 7))];
}

// Test hits, not digit, to see whether a brick is there, because an empty cell and a steel brick
// both have digit 0.
struct Brick {
  int hits = 0;   // 0: gone
  int digit = 0;  // 1..6, or 0 for a two-hit steel brick
};

enum class Kind { Wide, Slow, Life };

// The position is the capsule's centre; DrawCapsule and the catch test in StepCapsules both
// measure from it.
struct Capsule {
  float x, y;
  Kind kind;
};

struct Spark {
  float x, y, vx, vy;
  int life;
  uint8_t colour;
};

class Brov : public ArcadeGame {
 public:
  Brov() : ArcadeGame('B', 1200) {  // a first wall is worth about 2000: beginners can make the table
    style.title = pal::kOranges + 1;
    style.accent = pal::kLightCyan;
  }
  const GameInfo& Info() const override { return info_; }

  void KeyLabels(Results& out) const override {
    out.KeyLabel(KeySlot::Left, "left").KeyLabel(KeySlot::Right, "right").KeyLabel(KeySlot::Fire1, "serve");
  }

 protected:
  // Lets a touch start the round from the title page, and makes the base class's touch prompt say
  // TAP TO START.
  bool StartsOnTouch() const override { return true; }

  void OnReset(Context&, Canvas& canvas) override {
    w_ = canvas.Width();
    h_ = canvas.Height();
    paddleX_ = w_ / 2.0f;
    sparks_.clear();
    capsules_.clear();
    // At their full counts from the start, so a brick broken later never makes a step allocate.
    sparks_.reserve(kMaxSparks);
    capsules_.reserve(kMaxCapsules);
  }

  void HowToPlay(const Context& ctx, std::vector<std::string_view>& lines) const override {
    if (ctx.Touch()) lines = {"SLIDE ON THE STRIPE", "TO MOVE THE PADDLE.", "TAP TO SERVE."};
    else lines = {"LEFT/RIGHT: PADDLE", "FIRE: SERVE"};
    lines.insert(lines.end(), {"", "BREAK EVERY BRICK.", "GREY ONES TAKE TWO.", "", "CATCH CAPSULES:",
                               "W WIDE  S SLOW", "{ EXTRA BALL"});
  }

  // StartGame has already set wave to 1, lives to 3 and score to 0; BuildLevel and Serve both
  // depend on the wave.
  void NewGame(Context&, Results& out) override {
    paddleX_ = w_ / 2.0f;
    nextExtra_ = kExtraLifeEvery;
    wideFrames_ = slowFrames_ = 0;
    BuildLevel();
    Serve();
    // A pause of 45 steps. The wall is already built, so bricks are left when it ends and PlayStep
    // does not build it again.
    interlude_ = 45;
    out.Sound("level_start").Add("metaaction:", "wavestart");
  }

  // Sparks and the paddle move on every step, even during the pauses. The two early returns below
  // hold back the ball, the capsules and the scoring.
  void PlayStep(const Input& in, Context& ctx, Results& out) override {
    StepSparks();
    StepPaddle(in);
    if (interlude_ > 0) {
      // Bricks are at 0 here only after a cleared wall. The wave was raised when the pause began,
      // so BuildLevel makes the next wall.
      if (--interlude_ == 0 && BricksLeft() == 0) {
        BuildLevel();
        Serve();
        out.Sound("level_start").Add("metaaction:", "wavestart");
      }
      return;
    }
    if (wideFrames_ > 0) --wideFrames_;
    if (slowFrames_ > 0) --slowFrames_;
    if (lostFrames_ > 0) {
      // The round ends here, not in LoseBall, so the pause after the last ball is played out
      // before the game-over screen.
      if (--lostFrames_ == 0) {
        if (lives <= 0) return EndGame(ctx, out);
        Serve();
      }
      return;
    }
    if (serving_) {
      ballX_ = paddleX_;
      ballY_ = kPaddleY - kBallR - 1;
      ++serveFrames_;
      // Either fire button serves: the keyboard prompt names Space, which the shell sends as FIRE2.
      if (in.Pressed(key::kFire1 | key::kFire2) || in.touchBegan || serveFrames_ >= kAutoServeFrames) Launch(ctx, out);
    } else {
      StepBall(ctx, out);
    }
    StepCapsules(out);
    // Each step gives at most one ball; a score that has passed several marks catches up on later
    // steps. At 5000 the mark moves to 10000, and it moves even when lives are already at the
    // limit of 6.
    if (score >= nextExtra_) {
      nextExtra_ += kExtraLifeEvery;
      lives = std::min(lives + 1, 6);
      out.Sound("extra_life").Message("EXTRA BALL!");
    }
    if (!serving_ && BricksLeft() == 0) {
      // The bonus uses the number of the wall just cleared, so level 3 pays 300. It must come
      // before the wave is raised, while the message after it names the new level.
      AddScore(100 * wave);
      ++wave;
      interlude_ = kInterludeFrames;
      capsules_.clear();
      out.Sound("level_clear").Message("LEVEL " + std::to_string(wave) + " - GET READY");
    }
  }

  void DrawTitleBackdrop(Canvas& c, const Context& ctx) override {
    c.Clear(pal::kBlack);
    DrawFrame(c, false);  // no top bar: the title pages' headings sit up there
    // A ball dribbling on a paddle below the title pages, so the title shows what the game is.
    int bx = kFieldLeft + 12 + std::abs((ctx.frame * 2) % 252 - 126);
    // The height swings from 172 at frame 0 to 181 at frame 12 and back within 24 frames. At 181
    // the ball of radius 2 ends just above the paddle, whose top is at 184.
    int by = 181 - std::abs(ctx.frame % 24 - 12) * 3 / 4;
    c.FillCircle(bx, by, 2, pal::kWhite);
    DrawPaddle(c, std::clamp(bx, kFieldLeft + 14, kFieldRight - 14), 28);
  }

  void DrawPlay(Canvas& c, const Context& ctx) override {
    c.Clear(pal::kBlack);
    DrawFrame(c);
    for (int r = 0; r < kRows; ++r)
      for (int col = 0; col < kCols; ++col) {
        const Brick& b = bricks_[static_cast<size_t>(r * kCols + col)];
        if (b.hits > 0) DrawBrick(c, col, r, b);
      }
    for (const auto& cap : capsules_) DrawCapsule(c, cap, ctx.frame);
    for (const auto& p : sparks_) c.Set(static_cast<int>(p.x), static_cast<int>(p.y), p.colour);
    DrawPaddle(c, static_cast<int>(std::lround(paddleX_)), PaddleWidth());
    // The ball is hidden during the pause after a loss, and with no lives left, when DrawGameOver
    // draws this scene behind its panel.
    if (lostFrames_ == 0 && lives > 0) {
      int bx = static_cast<int>(std::lround(ballX_)), by = static_cast<int>(std::lround(ballY_));
      c.FillCircle(bx, by, 2, pal::kWhite);
      c.Set(bx - 1, by - 1, pal::kYellows);
    }
    DrawHud(c, "LEVEL ");  // the banners say LEVEL
    if (interlude_ > 0) {
      c.TextShadow(w_ / 2, 100, "LEVEL " + std::to_string(wave), pal::kYellow, pal::kRed, 2, Align::Centre);
      c.TextShadow(w_ / 2, 120, "GET READY", pal::kWhite, pal::kGrey0 + 13, 1, Align::Centre);
    } else if (serving_ && lives > 0 && (ctx.frame / 10) % 2 == 0) {
      c.TextShadow(w_ / 2, 150, ctx.Touch() ? "TAP TO SERVE" : ctx.Keyboard() ? "SPACE TO SERVE" : "FIRE TO SERVE", pal::kLightCyan, pal::kGrey0 + 13,
                   1, Align::Centre);
    }
  }

  std::string DebugText() const override {
    char line[48];
    std::snprintf(line, sizeof line, "B%d,%d V%.2f K%d", static_cast<int>(ballX_), static_cast<int>(ballY_),
                  static_cast<double>(speed_), BricksLeft());
    return line;
  }

 private:
  int PaddleWidth() const {
    // Width is 30 on level 1, 28 on level 2 and stays at 20 from level 6. A Wide capsule adds
    // half, so 30 becomes 45.
    int base = std::max(20, 30 - 2 * (wave - 1));
    return wideFrames_ > 0 ? base * 3 / 2 : base;
  }

  // In pixels a step: 2.4 on level 1, 0.2 more on each later one, and 4.0 from level 9 on.
  float BaseSpeed() const { return std::min(4.0f, 2.4f + 0.2f * static_cast<float>(wave - 1)); }

  void BuildLevel() {
    // The walls repeat after the sixth: wave 7 gives (7 - 1) % 6 = 0, the first one. The max keeps
    // a wave of 0 from giving a negative index.
    const auto& art = kLevels[static_cast<size_t>((std::max(wave, 1) - 1) % static_cast<int>(kLevels.size()))];
    for (int r = 0; r < kRows; ++r) {
      const char* row = art[static_cast<size_t>(r)];
      for (int col = 0; col < kCols; ++col) {
        // A row shorter than ten characters, such as the empty ones, counts as gaps from its end
        // on, so nothing is read past the string.
        char ch = col < static_cast<int>(std::char_traits<char>::length(row)) ? row[col] : '.';
        Brick& b = bricks_[static_cast<size_t>(r * kCols + col)];
        b = Brick{};
        if (ch >= '1' && ch <= '6') b = {1, ch - '0'};
        else if (ch == '#') b = {2, 0};
      }
    }
  }

  int BricksLeft() const {
    int n = 0;
    for (const auto& b : bricks_) n += b.hits > 0;
    return n;
  }

  // Also drops the speed gained from broken bricks, as speed_ goes back to the level's base. The
  // ball rests at 184 - 2 - 1 = 181, one pixel clear of the paddle.
  void Serve() {
    serving_ = true;
    serveFrames_ = 0;
    speed_ = BaseSpeed();
    ballX_ = paddleX_;
    ballY_ = kPaddleY - kBallR - 1;
  }

  void Launch(Context& ctx, Results& out) {
    serving_ = false;
    // Up and a little to one side, never straight up (which could loop between paddle and a wall).
    float angle = (0.25f + 0.35f * ctx.rng.Unit()) * (ctx.rng.Chance(50) ? 1.0f : -1.0f);
    // The direction has length 1, and the bounces keep it so; the pace comes only from the speed
    // that StepBall multiplies in. Code that sets one part must set the other to match.
    vx_ = std::sin(angle);
    vy_ = -std::cos(angle);
    out.Sound("serve");
  }

  // Keys accelerate; a finger on the stripe gives a place, one on the stroke area a speed.
  void StepPaddle(const Input& in) {
    float half = PaddleWidth() / 2.0f;
    if (in.touching) {
      bool stroke = std::abs(in.touchY - h_ / 2) <= 1;  // the stroke reports its speed around mid-height
      // The distance from the middle gives the speed: on a canvas 160 wide, a touch at 90 moves
      // the paddle (90 - 80) * 0.3 = 3 pixels a step, up to a limit of 8.
      if (stroke) paddleX_ += std::clamp((in.touchX - w_ / 2.0f) * 0.3f, -8.0f, 8.0f);
      else paddleX_ += std::clamp(static_cast<float>(in.touchX) - paddleX_, -10.0f, 10.0f);
      keyFrames_ = 0;
    } else if (in.Held(key::kLeft | key::kRight)) {
      // The first six steps of a hold move 2.5 pixels each, for fine aiming, and later ones 4.
      // Left and right held together cancel out.
      float speed = keyFrames_++ < 6 ? 2.5f : 4.0f;
      if (in.Held(key::kLeft)) paddleX_ -= speed;
      if (in.Held(key::kRight)) paddleX_ += speed;
    } else {
      keyFrames_ = 0;
    }
    // Uses the current width, so a paddle that has just grown beside a wall is pushed back inside.
    // At width 30 the centre stays between 20 and 140.
    paddleX_ = std::clamp(paddleX_, kFieldLeft + half, kFieldRight - half);
  }

  void StepBall(Context& ctx, Results& out) {
    // Slow takes 30 percent off but not below 1.8: 2.4 would be 1.68 and becomes 1.8, while 4.0
    // becomes 2.8. speed_ itself is untouched, so the full pace returns when the capsule runs out.
    float speed = slowFrames_ > 0 ? std::max(1.8f, speed_ * 0.7f) : speed_;
    // The fastest ball goes 4.0 + 0.6 = 4.6 pixels a step, so a quarter is 1.15, far less than a
    // brick's height of 8.
    for (int i = 0; i < kSubSteps; ++i) {
      ballX_ += vx_ * speed / kSubSteps;
      ballY_ += vy_ * speed / kSubSteps;
      BounceWalls(out);
      // A broken brick raises speed_, so the local copy is worked out again for the quarters still
      // to come.
      if (BouncePaddle(out) || HitBricks(ctx, out)) speed = slowFrames_ > 0 ? std::max(1.8f, speed_ * 0.7f) : speed_;
      if (ballY_ > h_ + 4) {
        LoseBall(ctx, out);
        return;
      }
    }
  }

  void BounceWalls(Results& out) {
    bool hit = false;
    // The ball is put back on the edge and its direction set by abs, not negated, so a second
    // touch cannot turn it into the wall again.
    if (ballX_ < kFieldLeft + kBallR) ballX_ = kFieldLeft + kBallR, vx_ = std::abs(vx_), hit = true;
    if (ballX_ > kFieldRight - kBallR) ballX_ = kFieldRight - kBallR, vx_ = -std::abs(vx_), hit = true;
    if (ballY_ < kFieldTop + kBallR) ballY_ = kFieldTop + kBallR, vy_ = std::abs(vy_), hit = true;
    if (!hit) return;
    // Keep a real vertical component, so the ball never crawls along a wall.
    if (std::abs(vy_) < 0.35f) {
      // The sideways part is worked out anew to keep the length at 1: with 0.35 upright it becomes
      // the root of 1 - 0.1225, about 0.94.
      vy_ = vy_ < 0 ? -0.35f : 0.35f;
      vx_ = (vx_ < 0 ? -1.0f : 1.0f) * std::sqrt(1.0f - vy_ * vy_);
    }
    out.Sound("wall");
  }

  bool BouncePaddle(Results& out) {
    // Only a falling ball can bounce. Without this, a ball still overlapping the paddle on the
    // next quarter step would bounce again.
    if (vy_ <= 0) return false;
    float half = PaddleWidth() / 2.0f;
    // The ball counts as caught with its centre from 182 to 190, so a late catch at the paddle's
    // side still works; it is then lifted to 182.
    if (ballY_ + kBallR < kPaddleY || ballY_ - kBallR > kPaddleY + kPaddleH) return false;
    if (ballX_ < paddleX_ - half - kBallR || ballX_ > paddleX_ + half + kBallR) return false;
    // Where it lands on the paddle sets the angle: the edges send it off at 60 degrees.
    float offset = std::clamp((ballX_ - paddleX_) / half, -1.0f, 1.0f);
    // Never straight up: a dead-centre hit keeps the side the ball came from, at a shallow angle.
    if (std::abs(offset) < 0.15f) offset = vx_ < 0 ? -0.15f : 0.15f;
    // 1.05 radians is about 60 degrees. Halfway to the edge gives 0.525, about 30 degrees, and the
    // smallest offset of 0.15 gives about 9.
    float angle = offset * 1.05f;
    vx_ = std::sin(angle);
    vy_ = -std::cos(angle);
    ballY_ = kPaddleY - kBallR;
    out.Sound("bounce");
    return true;
  }

  bool HitBricks(Context& ctx, Results& out) {
    // The ball's box is turned into a range of cells: at x 34 its sides give 1.8 and 2.07, so
    // columns 1 and 2 are tested. floor matters left of and above the wall, where a plain cast
    // would turn -0.5 into cell 0.
    int c0 = static_cast<int>(std::floor((ballX_ - kBallR - kFieldLeft) / kBrickW));
    int c1 = static_cast<int>(std::floor((ballX_ + kBallR - kFieldLeft) / kBrickW));
    int r0 = static_cast<int>(std::floor((ballY_ - kBallR - kBricksTop) / kBrickH));
    int r1 = static_cast<int>(std::floor((ballY_ + kBallR - kBricksTop) / kBrickH));
    for (int r = std::max(r0, 0); r <= std::min(r1, kRows - 1); ++r)
      for (int col = std::max(c0, 0); col <= std::min(c1, kCols - 1); ++col) {
        Brick& b = bricks_[static_cast<size_t>(r * kCols + col)];
        if (b.hits <= 0) continue;
        float left = kFieldLeft + col * kBrickW, top = kBricksTop + r * kBrickH;
        // Bounce off the side it went in least: a corner clip turns it sideways, a face hit back.
        float dx = std::min(ballX_ + kBallR - left, left + kBrickW - (ballX_ - kBallR));
        float dy = std::min(ballY_ + kBallR - top, top + kBrickH - (ballY_ - kBallR));
        // The sign comes from the side of the brick's centre the ball is on, so it always points
        // away. A ball still overlapping a steel brick on the next quarter step is not sent back
        // into it.
        if (dx < dy) vx_ = ballX_ < left + kBrickW / 2.0f ? -std::abs(vx_) : std::abs(vx_);
        else vy_ = ballY_ < top + kBrickH / 2.0f ? -std::abs(vy_) : std::abs(vy_);
        DamageBrick(ctx, out, b, left, top);
        // At most one brick is hit in a quarter step, the first found by row and then column, so
        // two neighbours cannot flip the direction twice.
        return true;
      }
    return false;
  }

  void DamageBrick(Context& ctx, Results& out, Brick& b, float left, float top) {
    // The first hit on steel gives no points, sparks or speed; those come with the hit that
    // removes the brick.
    if (--b.hits > 0) {
      out.Sound("steel");
      return;
    }
    // Digit 1 pays 60, digit 6 pays 10 and steel 50. The first wall is worth 10 * (60 + 50 + 40 +
    // 30 + 20) = 2000.
    AddScore(b.digit == 0 ? 50 : 10 * (7 - b.digit));  // the top rows, in red, are worth most
    // Thirty bricks with one ball reach the limit of 0.6 above the level's base, for example 3.0
    // on level 1.
    speed_ = std::min(speed_ + 0.02f, BaseSpeed() + 0.6f);
    // Digits 1 to 6 give brick2, brick3, brick4, brick1, brick2 and brick3; steel is clamped to 1
    // and sounds like brick2.
    out.Sound("brick" + std::to_string(std::clamp(b.digit, 1, 6) % 4 + 1));
    uint8_t colour = ColoursOf(b.digit).face;
    // Sparks draw from the same ctx.rng as capsules and serves, so changing their number or the
    // order of the draws also changes what falls and where later balls go.
    for (int i = 0; i < 8 && sparks_.size() < kMaxSparks; ++i)
      sparks_.push_back({left + 7, top + 3, (ctx.rng.Unit() - 0.5f) * 2.5f, (ctx.rng.Unit() - 0.3f) * 2.0f,
                         10 + ctx.rng.Below(10), colour});
    if (b.digit != 0 && ctx.rng.Below(100) < 11 && capsules_.size() < kMaxCapsules) {
      // Rolls 0 to 4 give Wide, 5 to 8 Slow and 9 an extra ball: five, four and one in ten.
      int roll = ctx.rng.Below(10);
      Kind kind = roll < 5 ? Kind::Wide : roll < 9 ? Kind::Slow : Kind::Life;
      capsules_.push_back({left + kBrickW / 2.0f, top + kBrickH / 2.0f, kind});
    }
  }

  void LoseBall(Context&, Results& out) {
    lives = std::max(0, lives - 1);
    lostFrames_ = 45;
    // The paddle and the ball's pace lose their help at once, and PlayStep serves the next ball
    // without it.
    wideFrames_ = slowFrames_ = 0;
    capsules_.clear();
    out.Sound("lose").Add("metaaction:", "playerdeath");
  }

  void StepCapsules(Results& out) {
    float half = PaddleWidth() / 2.0f;
    for (auto& cap : capsules_) {
      cap.y += 1.0f;
      // A capsule is caught with its centre from 181 to 191 and up to 4 pixels beyond the paddle's
      // end. The half width is taken before the loop, so a Wide caught now extends the reach from
      // the next step.
      if (cap.y + 3 >= kPaddleY && cap.y - 3 <= kPaddleY + kPaddleH && std::abs(cap.x - paddleX_) < half + 4) {
        AddScore(50);
        // A second capsule of the same kind starts the count again; it does not add to what is
        // left.
        if (cap.kind == Kind::Wide) wideFrames_ = 600;
        else if (cap.kind == Kind::Slow) slowFrames_ = 450;
        else lives = std::min(lives + 1, 6);
        out.Sound("powerup");
        // Moved far below the screen instead of erased, since erasing inside the loop would break
        // its iterators. The erase_if below then removes it along with the missed ones.
        cap.y = 1e6f;
      }
    }
    std::erase_if(capsules_, [this](const Capsule& c) { return c.y > h_ + 4; });
  }

  void StepSparks() {
    for (auto& p : sparks_) p.x += p.vx, p.y += p.vy, p.vy += 0.12f, --p.life;
    std::erase_if(sparks_, [](const Spark& p) { return p.life <= 0; });
  }

  void DrawFrame(Canvas& c, bool top = true) const {
    uint8_t wall = pal::kGrey0 + 6, edge = pal::kGrey0 + 2;
    // The bar covers rows 18 to 20, so the field starts at 21, the edge where BounceWalls turns
    // the ball.
    if (top) c.FillRect(0, kFieldTop - 3, w_, 3, wall);
    c.FillRect(0, kFieldTop - 3, kFieldLeft, h_, wall);
    c.FillRect(kFieldRight, kFieldTop - 3, w_ - kFieldRight, h_, wall);
    if (top) c.HLine(kFieldLeft, kFieldRight - 1, kFieldTop - 1, edge);
    c.Line(kFieldLeft - 1, kFieldTop - 1, kFieldLeft - 1, h_ - 1, edge);
    c.Line(kFieldRight, kFieldTop - 1, kFieldRight, h_ - 1, edge);
  }

  void DrawBrick(Canvas& c, int col, int row, const Brick& b) const {
    int x = kFieldLeft + col * kBrickW, y = kBricksTop + row * kBrickH;
    const BrickColours& k = ColoursOf(b.digit == 0 && b.hits == 1 ? 7 : b.digit);  // cracked steel darkens
    // The brick is drawn one pixel smaller than its cell each way, which leaves the gaps between
    // bricks; HitBricks still tests the full 15 by 8 cell.
    c.FillRect(x, y, kBrickW - 1, kBrickH - 1, k.face);
    c.HLine(x, x + kBrickW - 2, y, k.light);
    c.Line(x, y, x, y + kBrickH - 2, k.light);
    c.HLine(x + 1, x + kBrickW - 2, y + kBrickH - 2, k.dark);
    if (b.digit == 0 && b.hits == 1) c.Line(x + 4, y + 1, x + 8, y + 5, pal::kGrey0 + 12);
  }

  void DrawPaddle(Canvas& c, int cx, int width) const {
    int x = cx - width / 2;
    c.FillRect(x, kPaddleY, width, kPaddleH, pal::kLightCyan);
    c.HLine(x + 1, x + width - 2, kPaddleY, pal::kWhite);
    c.HLine(x, x + width - 1, kPaddleY + kPaddleH - 1, pal::kCyan);
    c.FillRect(x, kPaddleY, 3, kPaddleH, pal::kLightRed);
    c.FillRect(x + width - 3, kPaddleY, 3, kPaddleH, pal::kLightRed);
  }

  void DrawCapsule(Canvas& c, const Capsule& cap, int frame) const {
    int x = static_cast<int>(cap.x) - 6, y = static_cast<int>(cap.y) - 4;
    uint8_t body = cap.kind == Kind::Wide ? pal::kBlue : cap.kind == Kind::Slow ? pal::kGreen : pal::kRed;
    c.FillRect(x, y, 13, 8, body);
    c.Rect(x, y, 13, 8, (frame / 4) % 2 ? pal::kWhite : pal::kLightGrey);
    // The brace is the character DrawHud repeats for the lives, so the capsule shows the same sign
    // as what it gives.
    const char* letter = cap.kind == Kind::Wide ? "W" : cap.kind == Kind::Slow ? "S" : "{";
    c.Text(x + 4, y + 1, letter, pal::kYellow);
  }

  GameInfo info_{.name = "Brov",
                 .sku = "brov",
                 .controls = "LR1",
                 .schemePortrait = "absfull",
                 .schemeLandscape = "strk-lr+1",
                 .landscapeZoom = 1,
                 .cheats = {},
                 .keywords = {"bricks", "paddle", "ball", "classic"},
                 .lateReveal = 0,
                 .resolutions = {{160, 200}}};
  int w_ = 160, h_ = 200;
  std::array<Brick, kRows * kCols> bricks_{};
  float paddleX_ = 80, ballX_ = 80, ballY_ = 180, vx_ = 0, vy_ = -1, speed_ = 1.7f;
  bool serving_ = true;
  // serveFrames_ and keyFrames_ count up from 0, while lostFrames_ and interlude_ count down and
  // hold play back until they reach 0.
  int serveFrames_ = 0, lostFrames_ = 0, interlude_ = 0, keyFrames_ = 0;
  int wideFrames_ = 0, slowFrames_ = 0, nextExtra_ = kExtraLifeEvery;
  // These are both the reserved sizes in OnReset and the limits DamageBrick checks before adding;
  // the two uses must agree for the vectors not to grow during play.
  static constexpr size_t kMaxCapsules = 3, kMaxSparks = 160;
  std::vector<Capsule> capsules_;
  std::vector<Spark> sparks_;
};

}  // namespace

QB_REGISTER_GAME(Brov, 1);

}  // namespace qb::games
