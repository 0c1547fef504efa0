// qrv.cpp -- QRV, a pinball table taller than the screen: two flippers, three bumpers, the Q-R-V lanes
// at the top and a bank of drop targets. The view scrolls with the ball and the shell's camera is told
// where the ball is ("camera:"); play runs at the full step rate, the title at a calmer one ("fps:").
#include <algorithm>
#include <array>
#include <cmath>
#include <cstdio>
#include <string>

#include "core/ArcadeGame.h"
#include "qrv/QrvTable.h"

namespace qb::games {
namespace {

using namespace qrv;

// Runs the rules of a pinball game on top of the table's physics. In play, a step lets the plunger
// set the ball's speed, has the table move ball and flippers and report contacts, turns those
// contacts into points, lane lights and levels, and then checks for a stuck or drained ball before
// the view follows. Timers are plain counters of steps, so their length in seconds depends on the
// step rate. Drawing reads the same state and shifts table rows by one vertical offset, which the
// title page and play each work out for themselves.
constexpr int kPlayFps = 30, kTitleFps = 20;
// Counted in steps with the ball at rest: 75 steps at 30 a second are two and a half seconds.
constexpr int kAutoLaunchFrames = 75;   // a ball left on the plunger goes by itself
// Steps between losing a ball and what follows it, a new ball or the end of the game: 45 steps are
// a second and a half at the play rate.
constexpr int kDrainPause = 45;
constexpr int kExtraBallEvery = 50000;
constexpr uint8_t kTableColour = 153, kWallColour = pal::kLightCyan;

class Qrv : public ArcadeGame {
 public:
  Qrv() : ArcadeGame('Q', 30000) {
    style.title = pal::kYellow;
    style.accent = pal::kLightGreen;
  }
  const GameInfo& Info() const override { return info_; }

  void KeyLabels(Results& out) const override {
    out.KeyLabel(KeySlot::Left, "flip").KeyLabel(KeySlot::Right, "flip").KeyLabel(KeySlot::Fire1, "launch");
  }

  // Sends the step rate again to suit the current phase, since focus can come back either in play
  // or on the title pages.
  void Gain(Context& ctx, Results& out) override {
    ArcadeGame::Gain(ctx, out);
    out.Add("fps:", CurrentPhase() == Phase::Playing ? kPlayFps : kTitleFps);
  }

 protected:
  void OnReset(Context&, Canvas& canvas) override {
    w_ = canvas.Width();
    h_ = canvas.Height();
    table_ = qrv::Table();
    ball_ = Ball{};
    // Starts at the lowest view, where the plunger is: 400 - 240 gives table row 160 at the top of
    // the picture.
    viewY_ = static_cast<float>(kTableH - h_);
  }

  void HowToPlay(const Context& ctx, std::vector<std::string_view>& lines) const override {
    lines = {"LEFT/RIGHT: FLIPPERS"};
    if (ctx.Touch()) lines.push_back("TAP A FLIPPER: LAUNCH");
    else lines.insert(lines.end(), {"HOLD FIRE TO PULL,", "LET GO TO LAUNCH"});
    lines.insert(lines.end(), {"", "LIGHT THE Q R V", "LANES TO LEVEL UP.", "DROP ALL 4 TARGETS", "FOR A BIG BONUS.",
                               "", "THREE BALLS."});
  }

  void NewGame(Context&, Results& out) override {
    // A fresh table drops the flipper length that the levels of the previous game had set.
    table_ = qrv::Table();
    lanesLit_.fill(false);
    nextExtra_ = kExtraBallEvery;
    raiseTargets_ = 0;
    NewBall();
    out.Add("fps:", kPlayFps).Add("metaaction:", "wavestart");
  }

  // The order matters: the plunger acts before the physics so that a launch moves the ball in the
  // same step, scoring comes before the drain check so that the last contacts still count, and
  // Follow comes last so that it sees the ball's final place, including a new ball's jump to the
  // plunger.
  void PlayStep(const Input& in, Context& ctx, Results& out) override {
    for (auto& f : flash_) f = std::max(0, f - 1);
    if (banner_ > 0) --banner_;
    if (drainFrames_ > 0) {
      // During the pause just the view moves. Drain sets 45, so 44 steps leave here and the 45th
      // goes on to end the game or serve the next ball.
      if (--drainFrames_ > 0) return Follow(out);
      if (lives <= 0) {
        banner_ = 0;  // the game-over box says it now
        EndGame(ctx, out);
        out.Add("fps:", kTitleFps);
        return;
      }
      NewBall();
    }
    bool left = in.Held(key::kLeft), right = in.Held(key::kRight);
    if (in.Pressed(key::kLeft | key::kRight)) out.Sound("flipper");
    // The ball save runs down only off the plunger, so waiting to launch costs none of it.
    if (Resting()) StepPlunger(in, ctx, out);
    else if (ballSave_ > 0) --ballSave_;
    Contacts hit;
    table_.Step(ball_, left, right, Gravity(), hit);
    Score(hit, out);
    Unstick(ctx, left || right);
    // Zero means no raise is pending; the bank comes back in the one step where the count goes
    // from 1 to 0.
    if (raiseTargets_ > 0 && --raiseTargets_ == 0) table_.RaiseTargets();
    // Gives at most one ball a step. The threshold moves on by its interval, so points beyond it
    // count toward the next one, and it advances even when lives are already at the cap of 6.
    if (score >= nextExtra_) {
      nextExtra_ += kExtraBallEvery;
      lives = std::min(lives + 1, 6);
      out.Sound("extra_ball").Message("EXTRA BALL!");
    }
    if (ball_.y > kTableH + 6) Drain(out);
    Follow(out);
  }

  void DrawTitleBackdrop(Canvas& c, const Context& ctx) override {
    // The table slowly panning from top to bottom, a dark panel behind just the page's lines (behind the
    // whole middle for the initials entry). Under the start prompt the table is screened, every other
    // pixel dark: a solid bar there cut through the table's name as it panned by.
    int range = kTableH - h_;
    int t = (ctx.frame / 2) % (2 * range);
    DrawTable(c, -(t < range ? t : 2 * range - t), ctx);
    for (int y = h_ - h_ / 6 - 3; y < h_ - h_ / 6 + 10; ++y)
      for (int x = y % 2; x < w_; x += 2) c.Set(x, y, pal::kBlack);
    Rows rows = TitleTextRows(ctx);
    int top = TitlePage(ctx) < 0 ? h_ / 12 : rows.top - 5;
    int height = TitlePage(ctx) < 0 ? h_ * 2 / 3 : rows.bottom - rows.top + 11;
    c.FillRect(8, top, w_ - 16, height, pal::kBlack);
    c.Rect(8, top, w_ - 16, height, pal::kBlues + 6);
  }

  void DrawPlay(Canvas& c, const Context& ctx) override {
    int oy = -static_cast<int>(std::lround(viewY_));
    DrawTable(c, oy, ctx);
    if (drainFrames_ == 0 || lives > 0) DrawBall(c, oy);
    DrawScoreBar(c);
    if (banner_ > 0) {
      c.FillRect(0, h_ / 2 - 29, w_, bannerSub_.empty() ? 26 : 38, pal::kBlack);
      c.HLine(0, w_ - 1, h_ / 2 - 29, pal::kBlues + 6);
      c.HLine(0, w_ - 1, h_ / 2 - 30 + (bannerSub_.empty() ? 26 : 38), pal::kBlues + 6);
      c.TextShadow(w_ / 2, h_ / 2 - 24, bannerText_, pal::kYellow, pal::kRed, 2, Align::Centre);
      if (!bannerSub_.empty()) c.TextShadow(w_ / 2, h_ / 2 - 4, bannerSub_, pal::kWhite, style.shadow, 1, Align::Centre);
    } else if (Resting() && (ctx.frame / 10) % 2 == 0) {
      c.TextShadow(w_ / 2, 14, ctx.Touch() ? "TAP A FLIPPER" : "HOLD FIRE, LET GO", pal::kLightGreen, style.shadow,
                   1, Align::Centre);
    }
    if (ballSave_ > 0 && !Resting() && (ctx.frame / 6) % 2 == 0)
      c.TextShadow(w_ / 2, 14, "BALL SAVE", pal::kLightCyan, style.shadow, 1, Align::Centre);
  }

  std::string DebugText() const override {
    char line[48];
    std::snprintf(line, sizeof line, "B%d,%d V%.1f,%.1f Y%d", static_cast<int>(ball_.x), static_cast<int>(ball_.y),
                  static_cast<double>(ball_.vx), static_cast<double>(ball_.vy), static_cast<int>(viewY_));
    return line;
  }

 private:
  // Level 1 has 22 pixels and each level takes 0.75 off, down to the floor of 19 at level 5.
  float FlipperLength() const { return std::max(19.0f, 22.0f - 0.75f * static_cast<float>(wave - 1)); }
  // Rises from 0.12 by 0.008 a level; level 7 has 0.168 and from level 8 the cap of 0.17 holds.
  // PlayStep asks for it each step, so a new level needs no further call.
  float Gravity() const { return std::min(0.17f, 0.12f + 0.008f * static_cast<float>(wave - 1)); }

  // In the lane, near the plunger and slow. The speed test matters on launch: the weakest pull
  // gives 5.76, so the ball stops counting as resting at once, although it has not left the spot
  // yet.
  bool Resting() const { return ball_.x > kLaneWallX && ball_.y > kPlungerY - 6 && std::abs(ball_.vy) < 1.0f; }

  // Score, level and balls along the top. The arcade HUD's wave sits below the lives, which here is on
  // the arch and the launch lane, and its "W" is the level the banners name.
  void DrawScoreBar(Canvas& c) const {
    c.FillRect(0, 0, w_, 11, pal::kBlack);
    c.TextShadow(2, 2, std::to_string(score), style.text, style.shadow);
    c.TextShadow(w_ / 2, 2, "LEVEL " + std::to_string(wave), style.accent, style.shadow, 1, Align::Centre);
    c.TextShadow(w_ - 2, 2, std::string(static_cast<size_t>(std::clamp(lives, 0, 6)), '{'), pal::kLightRed,
                 style.shadow, 1, Align::Right);
  }

  // Clears what belongs to a single ball; lit lanes, targets and score carry over. The save lasts
  // 300 steps at level 1, 100 at level 6 and 90 from level 7 on. Setting snap_ makes the next
  // Follow jump to the plunger instead of gliding down the table.
  void NewBall() {
    ball_ = Ball{};
    pull_ = 0;
    laneFrames_ = 0;
    stuckFrames_ = 0;
    bonus_ = 0;
    ballSave_ = std::max(90, 300 - 40 * (wave - 1));  // later levels forgive a quick drain for less long
    snap_ = true;
  }

  // Hold FIRE or DOWN to pull the plunger and let go to launch; a flipper press, or waiting, launches
  // at full strength (a touch layout has only the two flipper buttons).
  void StepPlunger(const Input& in, Context& ctx, Results& out) {
    ++laneFrames_;
    float power = 0;
    if (in.Held(key::kFire1 | key::kDown)) {
      // Full pull takes 25 steps. Returning here holds the ball back, even past the automatic
      // launch time, until the keys are let go.
      pull_ = std::min(1.0f, pull_ + 0.04f);
      return;
    }
    // A pull of 0.5 launches at 8.75, a full one at 12.
    if (pull_ > 0) power = 5.5f + 6.5f * pull_;
    else if (in.Pressed(key::kLeft | key::kRight) || laneFrames_ >= kAutoLaunchFrames) power = 10.6f + 0.8f * ctx.rng.Unit();
    if (power <= 0) return;
    // Negative is up, as y grows down the table.
    ball_.vy = -power;
    pull_ = 0;
    laneFrames_ = 0;
    out.Sound("launch");
  }

  // Contacts can repeat in successive steps, so one-time awards need their own guard: a target
  // must still be up, the bank must not be waiting to rise, and a lane must be newly entered.
  void Score(const Contacts& hit, Results& out) {
    for (size_t i = 0; i < hit.bumpers.size(); ++i)
      if (hit.bumpers[i]) {
        AddScore(100 * wave);
        // Counts bumper hits for the bonus that Drain pays out.
        ++bonus_;
        flash_[i] = 6;
        out.Sound("bumper");
      }
    if (hit.sling) {
      AddScore(10);
      flash_[3] = 5;
      out.Sound("sling");
    }
    for (int i = 0; i < kTargetCount; ++i)
      if (hit.targets[static_cast<size_t>(i)] && table_.TargetUp(i)) {
        table_.DropTarget(i);
        AddScore(750);
        out.Sound("target");
      }
    // Starting from the pending raise pays the jackpot once: the targets stay down for many steps
    // afterwards, and without this test each of them would pay again.
    bool allDown = raiseTargets_ == 0;
    for (int i = 0; i < kTargetCount; ++i) allDown = allDown && !table_.TargetUp(i);
    if (allDown) {
      AddScore(5000 * wave);
      raiseTargets_ = 45;
      // Takes the longer of the two, so a jackpot early in a ball does not shorten its save.
      ballSave_ = std::max(ballSave_, 150);
      out.Sound("jackpot").Message("TARGETS! +" + std::to_string(5000 * wave));
      Banner("JACKPOT", "+" + std::to_string(5000 * wave));
    }
    StepLanes(hit, out);
  }

  void StepLanes(const Contacts& hit, Results& out) {
    for (size_t i = 0; i < lanesLit_.size(); ++i) {
      // Compares with the previous step, so a ball that spends ten steps in a lane scores there
      // once.
      bool entered = hit.lanes[i] && !inLane_[i];
      inLane_[i] = hit.lanes[i];
      if (!entered) continue;
      AddScore(lanesLit_[i] ? 100 : 500);
      lanesLit_[i] = true;
      out.Sound("lane");
    }
    if (std::all_of(lanesLit_.begin(), lanesLit_.end(), [](bool b) { return b; })) {
      lanesLit_.fill(false);
      ++wave;
      // Must follow the level change, because the length is worked out from wave. The award below
      // also uses the new number: reaching level 2 pays 2000.
      table_.SetFlipperLength(FlipperLength());
      AddScore(2000 * (wave - 1));
      out.Sound("level_up").Message("LEVEL " + std::to_string(wave)).Add("metaaction:", "wavestart");
      Banner("LEVEL " + std::to_string(wave), "Q R V LIT!");
    }
  }

  // A ball that has stayed in one spot anywhere but the plunger or a raised flipper gets a nudge.
  void Unstick(Context& ctx, bool flipperHeld) {
    float moved = std::abs(ball_.x - stuckX_) + std::abs(ball_.y - stuckY_);
    // The reference point moves only when the ball gets more than 4 pixels away, across and down
    // added together, so trembling in place still counts as stuck.
    if (Resting() || moved > 4.0f) {
      stuckFrames_ = 0;
      stuckX_ = ball_.x, stuckY_ = ball_.y;
      return;
    }
    // A held flipper freezes the count without clearing it, so a ball cradled on purpose is left
    // alone.
    if (!flipperHeld && ++stuckFrames_ > 60) {
      ball_.vy -= 4.0f;
      ball_.vx += (ctx.rng.Unit() - 0.5f) * 4.0f;
      stuckFrames_ = 0;
    }
  }

  // A running save costs no life and skips the pause. Otherwise this starts the pause, and
  // PlayStep serves the next ball or ends the game when it runs out.
  void Drain(Results& out) {
    if (ballSave_ > 0) {
      NewBall();
      out.Sound("ball_save").Message("BALL SAVED");
      Banner("SAVED!", "");
      return;
    }
    // Twelve bumper hits at level 2 pay 12 * 50 * 2 = 1200.
    int bonus = bonus_ * 50 * wave;
    AddScore(bonus);
    lives = std::max(0, lives - 1);
    drainFrames_ = kDrainPause;
    out.Sound("drain").Add("metaaction:", "playerdeath");
    Banner(lives > 0 ? "BALL LOST" : "LAST BALL", bonus > 0 ? "BONUS " + std::to_string(bonus) : "");
  }

  void Banner(std::string text, std::string sub) {
    bannerText_ = std::move(text);
    bannerSub_ = std::move(sub);
    banner_ = 50;
  }

  // Scrolls the view after the ball and tells the shell where the ball is on the picture.
  void Follow(Results& out) {
    // Aims to keep the ball 60% of the way down the picture, within the table's ends: with 240
    // rows, a ball at 300 asks for view row 156.
    float target = std::clamp(ball_.y - h_ * 0.6f, 0.0f, static_cast<float>(kTableH - h_));
    // Closes a fifth of the remaining distance a step, which smooths fast bounces.
    viewY_ = snap_ ? target : viewY_ + (target - viewY_) * 0.2f;
    int x = std::clamp(static_cast<int>(ball_.x), 0, w_ - 1);
    int y = std::clamp(static_cast<int>(ball_.y - viewY_), 0, h_ - 1);
    out.Add("camera:", std::to_string(x) + "," + std::to_string(y) + "," + (snap_ ? "1" : "0"));
    // Cleared after it has been sent, so that the shell learns of the jump exactly once.
    snap_ = false;
  }

  void DrawTable(Canvas& c, int oy, const Context& ctx) const {
    c.Clear(kTableColour);
    // Inserts: the name down the middle and arrows toward the lanes, under everything else.
    c.Text(72, 236 + oy, "QRV", pal::kBlues + 4, 3, Align::Centre);
    for (int i = 0; i < 3; ++i) c.Text(72, 160 + oy + i * 10, "|", pal::kBlues + 6, 1, Align::Centre);
    for (const Segment& s : table_.Segments()) {
      // Targets are drawn below from their up or down state.
      if (s.kind == SegmentKind::Target) continue;
      uint8_t colour = s.kind == SegmentKind::Sling ? (flash_[3] ? pal::kWhite : pal::kYellow)
                       : s.kind == SegmentKind::Gate ? pal::kGrey0 + 8
                                                     : kWallColour;
      ThickLine(c, s.x0, s.y0 + oy, s.x1, s.y1 + oy, colour);
    }
    for (int i = 0; i < kTargetCount; ++i) {
      int x = 50 + 12 * i;
      if (table_.TargetUp(i)) c.FillRect(x, 198 + oy, 10, 4, pal::kOranges + 2);
      else c.Rect(x, 199 + oy, 10, 2, pal::kBlues + 4);
    }
    for (int i = 0; i < kLaneCount; ++i) {
      char s[2] = {"QRV"[i], 0};
      bool lit = lanesLit_[static_cast<size_t>(i)];
      uint8_t colour = lit ? ((ctx.frame / 8) % 2 ? pal::kYellow : pal::kWhite) : pal::kGrey0 + 10;
      c.Text(static_cast<int>(qrv::Table::LaneX(i)) - 2, 29 + oy, s, colour);
    }
    for (size_t i = 0; i < table_.Bumpers().size(); ++i) {
      const Bumper& b = table_.Bumpers()[i];
      int x = static_cast<int>(b.x), y = static_cast<int>(b.y) + oy, r = static_cast<int>(b.r);
      c.FillCircle(x, y, r, flash_[i] ? pal::kWhite : pal::kReds + 4);
      c.Circle(x, y, r, pal::kYellow);
      c.FillCircle(x, y, r / 2, flash_[i] ? pal::kYellow : pal::kPink);
    }
    for (const Flipper& f : table_.Flippers()) DrawFlipper(c, f, oy);
    // The plunger spring, squeezed as it is pulled.
    int top = 397 + static_cast<int>(pull_ * 7) + oy;
    for (int y = top; y < kTableH + oy; y += 2) c.HLine(141, 151, y, (y / 2) % 2 ? pal::kGrey0 + 4 : pal::kGrey0 + 9);
  }

  // Eleven overlapping discs from pivot to tip, wider in the half near the pivot, give a tapered
  // shape at any angle.
  void DrawFlipper(Canvas& c, const Flipper& f, int oy) const {
    float tx = f.TipX(f.angle), ty = f.TipY(f.angle);
    for (int i = 0; i <= 10; ++i) {
      float t = static_cast<float>(i) / 10.0f;
      int r = t < 0.5f ? 3 : 2;
      c.FillCircle(static_cast<int>(std::lround(f.px + (tx - f.px) * t)),
                   static_cast<int>(std::lround(f.py + (ty - f.py) * t)) + oy, r, pal::kLightRed);
    }
    c.Line(static_cast<int>(f.px), static_cast<int>(f.py) + oy, static_cast<int>(tx), static_cast<int>(ty) + oy,
           pal::kWhite);
  }

  void DrawBall(Canvas& c, int oy) const {
    int x = static_cast<int>(std::lround(ball_.x));
    // The pull shifts just the picture of the ball. Its real position stays put, so Resting holds
    // while the plunger is drawn back.
    int y = static_cast<int>(std::lround(ball_.y)) + oy + (Resting() ? static_cast<int>(pull_ * 7) : 0);
    c.FillCircle(x, y, 3, pal::kGrey0 + 3);
    c.Set(x + 1, y + 2, pal::kGrey0 + 9);
    c.Set(x + 2, y + 1, pal::kGrey0 + 9);
    c.Set(x - 1, y - 1, pal::kWhite);
  }

  static void ThickLine(Canvas& c, float x0, float y0, float x1, float y1, uint8_t colour) {
    int a = static_cast<int>(std::lround(x0)), b = static_cast<int>(std::lround(y0));
    int e = static_cast<int>(std::lround(x1)), f = static_cast<int>(std::lround(y1));
    c.Line(a, b, e, f, colour);
    // Doubles the line across its main direction: a mostly level line gets its copy one row down,
    // a steep one a column to the right. A copy shifted along the line would hardly thicken it.
    if (std::abs(e - a) > std::abs(f - b)) c.Line(a, b + 1, e, f + 1, colour);
    else c.Line(a + 1, b, e + 1, f, colour);
  }

  GameInfo info_{.name = "Qrv Pinball",
                 .sku = "qrv",
                 .controls = "LR1",
                 .schemePortrait = "edge2",
                 .schemeLandscape = "",
                 .landscapeZoom = 2,
                 .cheats = {},
                 .keywords = {"pinball", "flippers", "table", "ball"},
                 .lateReveal = 2,
                 .resolutions = {{160, 240}}};
  int w_ = 160, h_ = 240;
  qrv::Table table_;  // qualified: the arcade frame's Table() names the score table
  Ball ball_;
  // viewY_ is the table row at the top of the picture, kept as a fraction so that slow scrolling
  // does not stall.
  float viewY_ = 160, pull_ = 0, stuckX_ = 0, stuckY_ = 0;
  bool snap_ = true;
  int laneFrames_ = 0, stuckFrames_ = 0, ballSave_ = 0, drainFrames_ = 0, bonus_ = 0, raiseTargets_ = 0;
  int banner_ = 0, nextExtra_ = kExtraBallEvery;
  std::string bannerText_, bannerSub_;
  std::array<bool, kLaneCount> lanesLit_{}, inLane_{};
  std::array<int, 4> flash_{};  // the three bumpers, then the slingshots
};

}  // namespace

QB_REGISTER_GAME(Qrv, 3);

}  // namespace qb::games
