// lurn.cpp -- LURN, a lunar lander: set the lander down gently on a pad of a landscape three screens
// wide. The view scrolls with the lander and "camera:" tells the shell where it is on the picture;
// a landing holds the game a moment ("wait:") before the next, harder level.
#include <algorithm>
#include <cmath>
#include <cstdio>
#include <string>
#include <vector>

#include "core/ArcadeGame.h"

namespace qb::games {
namespace {

constexpr float kPi = 3.14159265f;
constexpr int kWidth = 192, kHeight = 160;
constexpr int kWorldWidth = 3 * kWidth;
constexpr int kStepX = 8;                          // terrain points every 8 world pixels
constexpr int kPoints = kWorldWidth / kStepX + 1;
// Full throttle pulls twice as hard as the level's gravity: half throttle hovers, and a keyboard's
// all-or-nothing thrust climbs as gently as the lander falls.
constexpr float kThrustPerGravity = 2.0f;
constexpr float kTurn = 0.04f;                     // radians per step: a tap tilts a little, not past safe
constexpr float kMaxTilt = kPi / 2;
constexpr float kSafeVy = 0.55f, kSafeVx = 0.35f, kSafeTilt = 0.22f;
constexpr float kCeiling = 7;                      // the craft's top stays on the picture
constexpr int kLandedFrames = 75, kCrashFrames = 70, kReadyFrames = 45;
constexpr int kLandingWaitMs = 1200;

constexpr uint8_t kSky = pal::kBlack, kGround = pal::kGrey0 + 11, kGroundEdge = pal::kGrey0 + 5;
constexpr uint8_t kPad = pal::kYellow, kLanderBody = pal::kWhite, kLanderLegs = pal::kLightGrey;
constexpr uint8_t kFlameColour = pal::kOranges + 1, kSafe = pal::kLightGreen, kUnsafe = pal::kLightRed;

// The indices count terrain points, so multiply them by kStepX for world pixels. All points from
// left to right inclusive share one height.
struct Pad {
  int left = 0, right = 0;  // terrain point indices; the pad is flat from left to right
  int multiplier = 1;
};

class Lurn : public ArcadeGame {
 public:
  Lurn() : ArcadeGame('L', 3000) {
    style.title = pal::kYellow;
    style.accent = pal::kLightCyan;
  }
  const GameInfo& Info() const override { return info_; }

  void KeyLabels(Results& out) const override {
    out.KeyLabel(KeySlot::Left, "left").KeyLabel(KeySlot::Right, "right").KeyLabel(KeySlot::Up, "thrust");
    out.KeyLabel(KeySlot::Down, "cut").KeyLabel(KeySlot::Fire2, "upright");
  }

 protected:
  // The title page draws the landscape before a game has begun, and GroundAt needs a filled
  // heights_, so a level 1 terrain is built here already.
  void OnReset(Context& ctx, Canvas&) override {
    stars_.clear();
    // Each star is x in world pixels, y, and a depth of 1 (far) to 3 (near) that DrawWorld turns
    // into scroll speed and brightness.
    for (int i = 0; i < 70; ++i) stars_.push_back({ctx.rng.Below(kWorldWidth), ctx.rng.Below(kHeight), ctx.rng.Range(1, 3)});
    MakeTerrain(ctx, 1);
    titleX_ = 0;
  }


  void HowToPlay(const Context& ctx, std::vector<std::string_view>& lines) const override {
    // "Upright", not "level": the banners count levels.
    if (ctx.Touch()) lines = {"SLIDER: THROTTLE", "ARROWS: TILT", "2: UPRIGHT"};
    else lines = {"UP: THRUST  DOWN: CUT", "LEFT/RIGHT: TILT", ctx.Keyboard() ? "SPACE: UPRIGHT" : "FIRE 2: UPRIGHT"};
    lines.insert(lines.end(), {"", "LAND ON A YELLOW PAD", "SLOWLY AND UPRIGHT.", "SMALL PADS PAY MORE.",
                               "GREEN READOUT = SAFE", "WATCH YOUR FUEL!"});
  }

  bool StartsOnTouch() const override { return true; }  // a tap on the picture, besides the OK button

  void OnCheat(int key, Context&, Results& out) override {
    if (key == 'F' || key == 'f') {
      // Refills to what this level starts with, not to a fixed 1000.
      fuel_ = LevelFuel();
      out.Sound("lurn_refuel");
    }
  }

  // The order matters: StartLander looks at the pads MakeTerrain has just placed, and SendCamera
  // sends the position and the snap flag that StartLander sets.
  void NewGame(Context& ctx, Results& out) override {
    landedFrames_ = crashFrames_ = 0;
    debris_.clear();
    MakeTerrain(ctx, wave);
    StartLander(ctx);
    SendCamera(out);
  }

  // A step belongs to one of three phases: holding after a landing, holding after a crash, or
  // flying. The two hold counters decide which, and steering has no effect on the lander until
  // both are zero.
  void PlayStep(const Input& in, Context& ctx, Results& out) override {
    // Bit 1 marks a new value on channel 1. Between new values the lever keeps its last setting,
    // so a slider at rest goes on thrusting.
    if (in.analogFresh & 2u) lever_ = std::clamp(in.analog[1], 0.0f, 1.0f);
    if (in.Held(key::kDown)) lever_ = 0;
    StepDebris();
    if (landedFrames_ > 0) {
      // The next level's terrain is made when the hold runs out, so the landed lander stays on its
      // pad in the picture until then. After a crash the terrain is kept and the same level is
      // tried again.
      if (--landedFrames_ == 0) {
        ++wave;
        MakeTerrain(ctx, wave);
        StartLander(ctx);
      }
    } else if (crashFrames_ > 0) {
      if (--crashFrames_ == 0) {
        // CheckTouchdown has already taken the life, so zero here means the last lander is gone.
        // The return also skips the camera message for this step.
        if (lives <= 0) return EndGame(ctx, out);
        StartLander(ctx);
      }
    } else {
      // This counter only times the level banner; the lander already falls and can be steered
      // while it shows.
      if (readyFrames_ > 0) --readyFrames_;
      Fly(in, ctx, out);
    }
    SendCamera(out);
  }

  void DrawTitleBackdrop(Canvas& c, const Context& ctx) override {
    // The title drifts slowly across the landscape of level 1.
    int span = kWorldWidth - kWidth;
    // Triangle wave that moves one pixel every two frames. With span = 384, t runs from 0 to 767:
    // t = 100 gives 100, and t = 500 turns back to 768 - 500 = 268.
    int t = (ctx.frame / 2) % (2 * span);
    titleX_ = t < span ? t : 2 * span - t;
    // Text pages keep the ground low and the planet away, so nothing runs behind the lines.
    int page = TitlePage(ctx);
    DrawWorld(c, titleX_, page == 0 ? 118 : kHeight - 14, page == 0 ? 100 : -1);
  }

  void DrawPlay(Canvas& c, const Context& ctx) override {
    int view = ViewX();
    DrawWorld(c, view, 0, 33);
    for (const auto& d : debris_) c.Set(static_cast<int>(d[0]) - view, static_cast<int>(d[1]), static_cast<uint8_t>(d[4]));
    if (crashFrames_ == 0) DrawLander(c, x_ - view, y_, angle_, thrustShown_ > 0.05f ? thrustShown_ : 0, ctx.frame);
    DrawHud(c, "LEVEL ");  // the banners say LEVEL
    DrawGauges(c);
    if (landedFrames_ > 0) {
      c.TextShadow(kWidth / 2, 46, "LANDED!", pal::kLightGreen, pal::kGreens + 16, 2, Align::Centre);
      c.TextShadow(kWidth / 2, 66, "+" + std::to_string(lastPoints_), pal::kYellow, pal::kBrown, 1, Align::Centre);
    } else if (crashFrames_ > 0) {
      c.TextShadow(kWidth / 2, 50, lives > 0 ? "CRASHED" : "LAST LANDER LOST", pal::kLightRed, pal::kReds + 12, 1,
                   Align::Centre);
    } else if (readyFrames_ > 0) {
      c.TextShadow(kWidth / 2, 50, "LEVEL " + std::to_string(wave), pal::kYellow, pal::kBrown, 2, Align::Centre);
    }
  }

  std::string DebugText() const override {
    char text[80];
    std::snprintf(text, sizeof text, "%d,%d V%.1f,%.1f T%.1f", static_cast<int>(x_), static_cast<int>(y_), vx_, vy_,
                  lever_);
    return text;
  }

 private:
  float Gravity() const { return std::min(0.020f, 0.010f + 0.0012f * static_cast<float>(wave - 1)); }
  float Thrust() const { return kThrustPerGravity * Gravity(); }  // acceleration at full throttle
  float LevelFuel() const { return static_cast<float>(std::max(450, 1000 - 60 * (wave - 1))); }
  int ViewX() const { return std::clamp(static_cast<int>(x_) - kWidth / 2, 0, kWorldWidth - kWidth); }

  // Rolling hills from a smoothed random walk, steep walls at both ends, and flat pads that get fewer
  // and narrower as the levels go on; the smallest pad pays most.
  void MakeTerrain(Context& ctx, int level) {
    // Largest height change between neighbouring points before smoothing: 8 on level 1, rising by
    // 2 a level to 20 from level 7.
    int rough = std::min(6 + 2 * level, 20);
    std::vector<float> h(kPoints);
    float y = 120;
    for (int i = 0; i < kPoints; ++i) {
      y = std::clamp(y + static_cast<float>(ctx.rng.Range(-rough, rough)), 78.0f, 150.0f);
      h[static_cast<size_t>(i)] = y;
    }
    // Each pass works in place with weights 1-2-1, so the left neighbour has already been smoothed
    // when it is read. The two end points have only one neighbour and are left alone.
    for (int pass = 0; pass < 2; ++pass)
      for (int i = 1; i + 1 < kPoints; ++i)
        h[static_cast<size_t>(i)] = (h[static_cast<size_t>(i - 1)] + 2 * h[static_cast<size_t>(i)] + h[static_cast<size_t>(i + 1)]) / 4;
    // Smaller y is higher, so min() can only raise the ground. Counting in from each edge, the
    // four points reach at least as high as 40, 58, 76 and 94.
    for (int i = 0; i < 4; ++i) {
      float wall = 40.0f + 18.0f * static_cast<float>(i);
      h[static_cast<size_t>(i)] = std::min(h[static_cast<size_t>(i)], wall);
      h[static_cast<size_t>(kPoints - 1 - i)] = std::min(h[static_cast<size_t>(kPoints - 1 - i)], wall);
    }
    pads_.clear();
    // From level 5 there are two pads. The p + (3 - count) lookups below then skip the first table
    // entry, which drops the wide x1 pad and keeps x2 and x4.
    int count = level >= 5 ? 2 : 3;
    // Takes one step off the first two widths from level 3 on: 4, 3, 2 becomes 3, 2, 2. The x4 pad
    // keeps its width of 2.
    int shrink = std::min((level - 1) / 2, 1);  // widths in terrain steps
    const int widths[3] = {4 - shrink, 3 - shrink, 2};
    const int multipliers[3] = {1, 2, 4};
    // Splits the points between the walls into equal zones, one per pad: 21 points each for three
    // pads, 31 for two. This is what keeps pads from overlapping.
    int zone = (kPoints - 10) / count;
    int order[3] = {0, 1, 2};  // which zone each pad goes to, so the best pad is anywhere
    // Shuffles only the first count entries, so with two pads the unused zone number 2 can't come
    // up.
    for (int i = count - 1; i > 0; --i) std::swap(order[i], order[ctx.rng.Below(i + 1)]);
    for (int p = 0; p < count; ++p) {
      Pad pad;
      int width = widths[p + (3 - count)];
      pad.multiplier = multipliers[p + (3 - count)];
      // Starting at 5 clears the left wall on points 0 to 3. In a zone of 21, a pad of width 4
      // begins at offset 15 at most and ends at 19, so it stays inside its zone and short of the
      // next pad.
      pad.left = 5 + order[p] * zone + ctx.rng.Below(std::max(1, zone - width - 1));
      pad.right = pad.left + width;
      // The whole pad takes the height of its left point, limited so that a pad is neither on a
      // high peak nor too near the bottom edge for its label.
      float level_y = std::clamp(h[static_cast<size_t>(pad.left)], 95.0f, 145.0f);
      for (int i = pad.left; i <= pad.right; ++i) h[static_cast<size_t>(i)] = level_y;
      pads_.push_back(pad);
    }
    heights_ = std::move(h);
  }

  // Straight line between the two nearest terrain points. For x = 20, fx is 2.5, so the result is
  // halfway between points 2 and 3. An x outside the world gets the height at the nearer edge.
  float GroundAt(float x) const {
    float fx = std::clamp(x, 0.0f, static_cast<float>(kWorldWidth)) / kStepX;
    // At x = 576 the index would be 72 and i + 1 would run past the end. Stopping at 71 gives t =
    // 1, which yields the last point exactly.
    int i = std::min(static_cast<int>(fx), kPoints - 2);
    float t = fx - static_cast<float>(i);
    return heights_[static_cast<size_t>(i)] * (1 - t) + heights_[static_cast<size_t>(i + 1)] * t;
  }

  // Both feet must be over the same pad; one foot off the edge gives nullptr. The pointer leads
  // into pads_ and is good until MakeTerrain rebuilds the list.
  const Pad* PadUnder(float left, float right) const {
    for (const auto& p : pads_)
      if (left >= static_cast<float>(p.left * kStepX) && right <= static_cast<float>(p.right * kStepX)) return &p;
    return nullptr;
  }

  // Level 1 starts still, right above the widest pad; later levels start anywhere with some drift.
  void StartLander(Context& ctx) {
    angle_ = 0;
    vy_ = 0;
    // A slider left open must not fire the engine of a fresh lander; it counts again once a new
    // analog value arrives.
    lever_ = 0;
    fuel_ = LevelFuel();
    fuelWarned_ = false;
    y_ = 18;
    readyFrames_ = kReadyFrames;
    if (wave <= 1) {
      // MakeTerrain places at least two pads, so front() is valid here.
      const Pad* widest = &pads_.front();
      for (const auto& p : pads_)
        if (p.right - p.left > widest->right - widest->left) widest = &p;
      // Midpoint in world pixels: a pad from point 10 to 14 gives 24 * 8 / 2 = 96.
      x_ = static_cast<float>((widest->left + widest->right) * kStepX) / 2;
      vx_ = 0;
    } else {
      // Staying half a picture from both ends starts the lander in the middle of the view and
      // clear of the walls.
      x_ = static_cast<float>(ctx.rng.Range(kWidth / 2, kWorldWidth - kWidth / 2));
      // Drift is 0.30 on level 2 and 0.60 from level 8. From level 4 it is above kSafeVx, so the
      // player has to brake sideways before landing.
      vx_ = (ctx.rng.Chance(50) ? 1.0f : -1.0f) * (0.2f + 0.05f * static_cast<float>(std::min(wave, 8)));
    }
    snapCamera_ = true;
  }

  void Fly(const Input& in, Context& ctx, Results& out) {
    if (in.Held(key::kLeft)) angle_ -= kTurn;
    if (in.Held(key::kRight)) angle_ += kTurn;
    if (in.Held(key::kFire2) && !in.Held(key::kLeft | key::kRight)) angle_ -= std::clamp(angle_, -kTurn, kTurn);
    angle_ = std::clamp(angle_, -kMaxTilt, kMaxTilt);
    float throttle = std::max(lever_, in.Held(key::kUp) ? 1.0f : 0.0f);
    if (fuel_ <= 0) throttle = 0;
    fuel_ = std::max(0.0f, fuel_ - throttle * 1.5f);
    thrustShown_ = throttle;
    vx_ += std::sin(angle_) * Thrust() * throttle;
    vy_ += Gravity() - std::cos(angle_) * Thrust() * throttle;
    x_ += vx_;
    y_ += vy_;
    if (x_ < 6 || x_ > kWorldWidth - 6) {
      x_ = std::clamp(x_, 6.0f, static_cast<float>(kWorldWidth - 6));
      vx_ = 0;
    }
    if (y_ < kCeiling) y_ = kCeiling, vy_ = std::max(vy_, 0.0f);
    if (throttle > 0.05f && ctx.rng.Chance(40)) out.Sound("lurn_thrust");
    if (fuel_ <= 0 && !fuelWarned_) {
      fuelWarned_ = true;
      out.Sound("lurn_empty").Message("OUT OF FUEL");
    }
    CheckTouchdown(ctx, out);
  }

  // Turns the two foot positions with the lander and tests them against the ground. Upright at
  // (100, 90) they are at (95, 94) and (105, 94); leaning right lowers the right foot.
  void CheckTouchdown(Context& ctx, Results& out) {
    float c = std::cos(angle_), s = std::sin(angle_);
    float feet[2][2];
    for (int side = 0; side < 2; ++side) {
      float lx = side ? 5.0f : -5.0f, ly = 4.0f;
      feet[side][0] = x_ + lx * c - ly * s;
      feet[side][1] = y_ + lx * s + ly * c;
    }
    bool down = false;
    for (auto& f : feet) down = down || f[1] >= GroundAt(f[0]);
    // The centre is tested too, so a narrow peak between the feet also counts as contact.
    down = down || y_ >= GroundAt(x_);
    if (!down) return;
    const Pad* pad = PadUnder(std::min(feet[0][0], feet[1][0]), std::max(feet[0][0], feet[1][0]));
    // The vertical limit is one-sided: only falling too fast fails it. Sideways speed and tilt
    // count in both directions.
    bool gentle = vy_ <= kSafeVy && std::fabs(vx_) <= kSafeVx && std::fabs(angle_) <= kSafeTilt;
    if (pad && gentle) {
      // The feet hang 4 pixels below the centre, so this rests them on the pad instead of slightly
      // inside it.
      y_ = GroundAt(x_) - 4;
      vx_ = vy_ = 0;
      // A x4 pad on level 2 with 600 fuel left pays 100 * 4 * 2 + 600 / 4 = 950.
      lastPoints_ = 100 * pad->multiplier * wave + static_cast<int>(fuel_) / 4;
      AddScore(lastPoints_);
      landedFrames_ = kLandedFrames;
      thrustShown_ = 0;
      out.Sound("lurn_land").Add("wait:", kLandingWaitMs);
      return;
    }
    --lives;
    crashFrames_ = kCrashFrames;
    debris_.clear();
    for (int i = 0; i < 40; ++i) {
      // The angle lies between -pi and 0, where the sine is not positive, so pieces start upwards
      // or level in a half circle above the wreck.
      float a = -kPi * ctx.rng.Unit(), sp = 0.3f + ctx.rng.Unit() * 1.6f;
      uint8_t colour = i % 3 == 0 ? kFlameColour : i % 3 == 1 ? kLanderBody : pal::kYellow;
      debris_.push_back({x_, y_, std::cos(a) * sp + vx_ * 0.3f, std::sin(a) * sp, static_cast<float>(colour), 40.0f});
    }
    out.Sound("lurn_crash").Add("metaaction:", "playerdeath");
  }

  // Moves the pieces, pulls them down and bounces them off the terrain with half their sideways
  // speed and 0.3 of their fall. They live 40 steps, so they are gone before the 70-step crash
  // hold ends.
  void StepDebris() {
    for (auto& d : debris_) {
      d[0] += d[2], d[1] += d[3];
      d[3] += 0.05f;
      if (d[1] >= GroundAt(d[0])) d[1] = GroundAt(d[0]), d[2] *= 0.5f, d[3] = -d[3] * 0.3f;
      d[5] -= 1;
    }
    std::erase_if(debris_, [](const std::array<float, 6>& d) { return d[5] <= 0; });
  }

  // Where the lander is on the picture, for the shell's zoomed view; snapped at a fresh start.
  void SendCamera(Results& out) {
    // The flag is used up by one message, so just the first position after a fresh start asks for
    // a jump.
    bool snap = snapCamera_;
    snapCamera_ = false;
    int cx = std::clamp(static_cast<int>(x_) - ViewX(), 0, kWidth - 1);
    // The lander may be up to 60 pixels above the picture; the camera then stays on the top row.
    int cy = std::clamp(static_cast<int>(y_), 0, kHeight - 1);
    out.Add("camera:", std::to_string(cx) + "," + std::to_string(cy) + (snap ? ",1" : ""));
  }

  // floor pushes the ground down to at least that row (title pages); planetY < 0 leaves the planet out.
  void DrawWorld(Canvas& c, int view, int floor, int planetY) const {
    c.Clear(kSky);
    for (const auto& s : stars_) {
      // The divisor is 4 minus the depth: depth 3 moves with the ground, depth 1 at a third of its
      // speed.
      int sx = s[0] - view / (4 - s[2]);  // far stars scroll slower
      if (sx >= 0 && sx < kWidth) c.Set(sx, s[1], s[2] == 3 ? pal::kGrey0 + 3 : pal::kGrey0 + 9);
    }
    if (planetY >= 0) c.FillCircle(150 - view / 8, planetY, 7, pal::kSkyBlues + 3);  // the home planet, far away
    for (int x = 0; x < kWidth; ++x) {
      // Adding the view turns a picture column into a world x. The larger y is the lower one, so
      // floor can only push the ground down.
      int top = std::max(floor, static_cast<int>(GroundAt(static_cast<float>(x + view))));
      c.FillRect(x, top, 1, kHeight - top, kGround);
      c.Set(x, top, kGroundEdge);
    }
    for (const auto& p : pads_) {
      int left = p.left * kStepX - view, right = p.right * kStepX - view;
      // Uses the same floor as the ground columns, so pads stay on the surface on the title pages
      // as well.
      int top = std::max(floor, static_cast<int>(heights_[static_cast<size_t>(p.left)]));
      c.FillRect(left, top - 1, right - left + 1, 2, kPad);
      if (floor == 0) c.TextShadow((left + right) / 2, top + 4, "X" + std::to_string(p.multiplier), pal::kYellows + 2, pal::kBlack, 1,
                   Align::Centre);
    }
  }

  static void DrawLander(Canvas& c, float x, float y, float angle, float thrust, int frame) {
    float co = std::cos(angle), si = std::sin(angle);
    // Turns a point of the upright lander, measured from its centre, by the tilt and places it on
    // the picture.
    auto at = [&](float lx, float ly) {
      return std::pair<int, int>{static_cast<int>(std::lround(x + lx * co - ly * si)),
                                 static_cast<int>(std::lround(y + lx * si + ly * co))};
    };
    auto line = [&](float ax, float ay, float bx, float by, uint8_t colour) {
      auto a = at(ax, ay), b = at(bx, by);
      c.Line(a.first, a.second, b.first, b.second, colour);
    };
    if (thrust > 0) {
      // 9 to 11 pixels at full throttle; the last term makes the flame flicker over three frames.
      float len = 3 + thrust * 6 + static_cast<float>(frame % 3);
      line(-1, 2, 0, 2 + len, kFlameColour);
      line(1, 2, 0, 2 + len, pal::kYellow);
    }
    // The hull is built from lines rather than a filled rectangle so that it can tilt with the
    // rest.
    for (int row = -4; row <= 1; ++row) line(-3, static_cast<float>(row), 3, static_cast<float>(row), kLanderBody);
    line(-2, -6, 2, -6, kLanderBody);
    line(-3, -5, 3, -5, kLanderBody);
    auto window = at(0, -3);
    c.Set(window.first, window.second, pal::kLightCyan);
    // The legs end at (-5, 4) and (5, 4), the very points CheckTouchdown tests. Change both
    // together.
    line(-3, 1, -5, 4, kLanderLegs);
    line(3, 1, 5, 4, kLanderLegs);
    line(-6, 4, -4, 4, kLanderLegs);
    line(4, 4, 6, 4, kLanderLegs);
  }

  void DrawGauges(Canvas& c) const {
    // Fuel bar under the score, then the two speeds and the height in green while they are safe.
    int full = 60;
    // The scale is fixed at 1000 units for 60 pixels, so later levels start with a shorter bar:
    // 460 units give 27 pixels.
    int bar = static_cast<int>(fuel_ / 1000.0f * static_cast<float>(full));
    c.Rect(2, 12, full + 2, 5, pal::kGrey0 + 6);
    c.FillRect(3, 13, bar, 3, fuel_ < 150 ? kUnsafe : pal::kYellows + 2);
    char text[32];
    std::snprintf(text, sizeof text, "H%4.1f", std::fabs(vx_) * 10);
    c.TextShadow(2, 20, text, std::fabs(vx_) <= kSafeVx ? kSafe : kUnsafe, pal::kBlack);
    // Signed, unlike the sideways speed: a minus means climbing, which stays green at any speed.
    std::snprintf(text, sizeof text, "V%4.1f", vy_ * 10);
    c.TextShadow(2, 29, text, vy_ <= kSafeVy ? kSafe : kUnsafe, pal::kBlack);
    // The whole landscape in one line: pads in yellow, the lander in white.
    int y = 20;
    // The strip is 64 pixels wide, so one pixel stands for 9 world pixels. Here x covers a third
    // of the world's width, hence x / 3.
    for (int x = 0; x < kWidth; x += 2) c.Set(kWidth - 66 + x / 3, y, pal::kGrey0 + 8);
    for (const auto& p : pads_)
      c.HLine(kWidth - 66 + p.left * kStepX / 9, kWidth - 66 + p.right * kStepX / 9, y, kPad);
    c.FillRect(kWidth - 66 + static_cast<int>(x_) / 9, y - 1, 2, 3, kLanderBody);
  }

  static GameInfo MakeInfo() {
    GameInfo info;
    info.name = "LURN";
    info.sku = "lurn";
    info.controls = "LRUD2a";
    info.schemePortrait = "lunar1";
    info.landscapeZoom = 2;
    info.cheats = {{'F', true, "Refuel"}};
    info.keywords = {"lander", "space", "gravity", "analog"};
    info.resolutions = {{kWidth, kHeight}};
    return info;
  }

  GameInfo info_ = MakeInfo();
  std::vector<std::array<int, 3>> stars_;
  std::vector<float> heights_;
  std::vector<Pad> pads_;
  std::vector<std::array<float, 6>> debris_;  // x, y, vx, vy, colour, life
  float x_ = 0, y_ = 0, vx_ = 0, vy_ = 0, angle_ = 0;
  // lever_ is the slider's setting; thrustShown_ is the throttle really used after keys and fuel,
  // kept for drawing the flame.
  float fuel_ = 1000, lever_ = 0, thrustShown_ = 0;
  bool fuelWarned_ = false, snapCamera_ = false;
  int landedFrames_ = 0, crashFrames_ = 0, readyFrames_ = 0, lastPoints_ = 0;
  int titleX_ = 0;
};

}  // namespace

QB_REGISTER_GAME(Lurn, 5);

}  // namespace qb::games
