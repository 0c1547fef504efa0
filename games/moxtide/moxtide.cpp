// moxtide.cpp -- MOXTIDE, a space shooter with inertia: a drifting ship fires on its own while the
// player steers it through a tide of mox blobs that split when hit; hunters join from wave 3.
// Steering comes from the analog stick (channels 0 and 1), a controller's second stick (thrust on
// channel 1) or the keys; see ReadControls.
#include <algorithm>
#include <cmath>
#include <cstdio>
#include <string>
#include <vector>

#include "core/ArcadeGame.h"

namespace qb::games {
namespace {

// The ship, shots, mox and hunters live on a field that wraps at its edges, so they move through
// Wrap and are compared through WrapDelta. PlayStep runs one step in a fixed order: the ship moves
// and fires, shots, mox and hunters move, hits are tested on the new positions, and last come the
// extra ship and the next wave. The counters ending in Frames_ run down to zero and act as the
// game's states: dead, safe, banner and surge. Headings start at 0, straight up, and grow
// clockwise, so the nose points along (sin, -cos) with y downward.
constexpr float kPi = 3.14159265f;
constexpr int kWidth = 192, kHeight = 160;
constexpr float kAccel = 0.085f;      // pixels per step per step at full thrust
constexpr float kDrag = 0.988f;       // a little drag keeps the ship catchable
constexpr float kMaxSpeed = 2.6f;
constexpr float kKeyTurn = 0.11f;     // radians per step with LEFT / RIGHT
constexpr float kStickTurn = 0.16f;   // radians per step turning towards the stick
constexpr float kDeadZone = 0.2f;     // stick deflection ignored around the centre
constexpr int kAnalogHold = 4;        // steps an analog value stays live without a new one
constexpr int kFireEvery = 9, kRapidFireEvery = 5;
constexpr int kShotLife = 34;
constexpr float kShotSpeed = 3.6f;
constexpr size_t kMaxShots = 6;
constexpr int kExtraShipEvery = 10000;
constexpr int kRespawnFrames = 60, kSafeFrames = 90, kBannerFrames = 60;
// Both tables are indexed by Mox::size. A large mox broken up completely takes 7 hits and pays 20
// + 2 * 50 + 4 * 100 = 520 points outside a tide.
constexpr int kMoxRadius[3] = {9, 6, 4};
constexpr int kMoxPoints[3] = {20, 50, 100};
constexpr int kHunterPoints = 150;
constexpr int kSurgeFrames = 120, kTideWarnFrames = 60;

// Colour of each mox size, body and rim: large ones violet, then orange, small ones yellow.
constexpr uint8_t kMoxBody[3] = {pal::kViolets + 4, pal::kOranges + 2, pal::kYellows + 3};
constexpr uint8_t kMoxRim[3] = {pal::kViolets + 1, pal::kOranges, pal::kYellows};
// The ship alone uses the table's second white (255): nothing else in a frame has that index.
constexpr uint8_t kShipColour = 255, kShipCockpit = pal::kLightCyan, kFlame = pal::kOranges + 1;

// std::fmod keeps the sign of v, so a negative remainder is moved up by one size: Wrap(-1, 192)
// gives 191.
float Wrap(float v, float size) {
  v = std::fmod(v, size);
  return v < 0 ? v + size : v;
}

// Shortest offset from a to b on a wrapping axis.
float WrapDelta(float a, float b, float size) {
  // One correction is enough as long as both positions already lie within the field. From 190 to 2
  // on a width of 192, d starts as -188 and becomes 4, the way across the edge.
  float d = b - a;
  if (d > size / 2) d -= size;
  if (d < -size / 2) d += size;
  return d;
}

// Signed turn between two headings the short way round, positive being clockwise. The extra 3 pi
// shifts the difference before the fmod, and the last pi centres the result on zero. From 6.2 to
// 0.1: -6.1 + 9.42 = 3.32, minus 3.14 leaves about 0.18 instead of nearly a full turn back.
float AngleDelta(float from, float to) {
  float d = std::fmod(to - from + 3 * kPi, 2 * kPi) - kPi;
  return d;
}

// Common base that lets Touches and Burst take the ship, mox, hunters and shots alike. Velocities
// are in pixels per step.
struct Body {
  float x = 0, y = 0, vx = 0, vy = 0;
};

struct Mox : Body {
  int size = 0;   // 0 large, 1 medium, 2 small
  int phase = 0;  // wobble offset
};

struct Shot : Body {
  int life = 0;
};

struct Hunter : Body {
  int hits = 1;
};

struct Spark : Body {
  int life = 0;
  uint8_t colour = pal::kWhite;
};

// What the player asks the ship to do this step, from whichever control is live.
struct Controls {
  float turn = 0;           // -1 .. 1 from the keys
  bool hasTarget = false;   // the stick points where the ship should face
  float targetAngle = 0;
  float thrust = 0;         // 0 .. 1
  bool brake = false;
  bool rapid = false;
};

class Moxtide : public ArcadeGame {
 public:
  Moxtide() : ArcadeGame('M', 12000) {
    style.title = pal::kViolets + 2;
    style.accent = pal::kLightCyan;
  }
  const GameInfo& Info() const override { return info_; }

  void KeyLabels(Results& out) const override {
    out.KeyLabel(KeySlot::Left, "left").KeyLabel(KeySlot::Right, "right");
    out.KeyLabel(KeySlot::Up, "thrust").KeyLabel(KeySlot::Down, "brake").KeyLabel(KeySlot::Fire1, "rapid");
  }

 protected:
  void OnReset(Context& ctx, Canvas&) override {
    stars_.clear();
    for (int i = 0; i < 50; ++i) stars_.push_back({ctx.rng.Below(kWidth), ctx.rng.Below(kHeight), ctx.rng.Range(1, 3)});
    mox_.clear();
    hunters_.clear();
    shots_.clear();
    sparks_.clear();
    // Far enough in the past that neither analog source counts as live before a fresh value
    // arrives, even at frame 0.
    stickFrame_ = thrustFrame_ = -1000;
  }

  bool StartsOnTouch() const override { return true; }


  void HowToPlay(const Context& ctx, std::vector<std::string_view>& lines) const override {
    if (ctx.Touch()) {
      lines = {"PUSH THE STICK WHERE", "YOU WANT TO GO.", "FURTHER = FASTER."};
    } else if (ctx.Controller()) {
      lines = {"STICK: TURN", "RIGHT STICK: THRUST"};
    } else {
      lines = {"LEFT/RIGHT: TURN", "UP: THRUST  DOWN: BRAKE", "HOLD FIRE: RAPID FIRE"};
    }
    lines.insert(lines.end(), {"", "YOUR GUN FIRES ITSELF.", "MOX SPLIT WHEN HIT.", "YOU DRIFT: MIND IT!",
                               "", "IN A TIDE: DOUBLE POINTS", "EXTRA SHIP EVERY 10000"});
  }

  void NewGame(Context& ctx, Results& out) override {
    nextExtra_ = kExtraShipEvery;
    deadFrames_ = 0;  // a round left mid-explosion must not carry it into the next
    hunters_.clear();
    shots_.clear();
    sparks_.clear();
    // The ship has to be placed before StartWave, which measures its minimum distance for new mox
    // from ship_.
    SpawnShip();
    StartWave(ctx, out);
  }

  void OnCheat(int key, Context& ctx, Results& out) override {
    if (key != 'W' && key != 'w') return;
    // StartWave empties mox_ but leaves hunters_ alone. After a cleared wave there are none left,
    // but a skipped wave may still have some.
    hunters_.clear();
    ++wave;
    StartWave(ctx, out);
  }

  void PlayStep(const Input& in, Context& ctx, Results& out) override {
    StepSparks();
    if (bannerFrames_ > 0) --bannerFrames_;
    if (deadFrames_ > 0) {
      // The countdown also runs after the last ship is lost, so the explosion plays out before
      // EndGame. Setting the counter back to 1 repeats the spawn test on the next step.
      if (--deadFrames_ == 0) {
        if (lives <= 0) return EndGame(ctx, out);
        if (!SpawnAreaClear()) deadFrames_ = 1;  // wait until no mox sits on the spawn point
        else SpawnShip();
      }
    } else {
      StepShip(ReadControls(in, ctx), ctx, out);
    }
    if (safeFrames_ > 0) --safeFrames_;
    StepShots();
    StepMox(out);
    StepHunters(ctx, out);
    HitTargets(ctx, out);
    // Both conditions matter: without the first, a mox lying over the wreck would take another
    // life on each step, and without the second a new ship would have no grace period.
    if (deadFrames_ == 0 && safeFrames_ == 0) CheckShipHit(ctx, out);
    // The threshold moves on even when lives is already at its cap of 6, so an extra ship that
    // could not be given is not saved up. At most one is awarded per step.
    if (score >= nextExtra_) {
      nextExtra_ += kExtraShipEvery;
      lives = std::min(lives + 1, 6);
      out.Sound("mox_extra").Message("EXTRA SHIP!");
    }
    // Hunters that have not yet come in do not hold up the end of the wave, since StartWave sets
    // their number anew. While the ship is exploding the next wave waits.
    if (mox_.empty() && hunters_.empty() && deadFrames_ == 0) {
      // Paid before wave goes up, so clearing wave 1 is worth 250. The extra ship test above sees
      // this bonus on the next step.
      AddScore(250 * wave);
      ++wave;
      StartWave(ctx, out);
    }
  }

  void DrawTitleBackdrop(Canvas& c, const Context& ctx) override {
    DrawSpace(c, ctx.frame);
    if (TitlePage(ctx) != 0) return;  // text pages and initials entry: stars only
    for (int i = 0; i < 3; ++i) {
      // 2.1 radians is close to a third of a turn, which spaces the three mox, one of each size,
      // evenly round a flat ellipse about the ship.
      float a = ctx.frame * 0.02f + i * 2.1f;
      DrawMox(c, kWidth / 2 + static_cast<int>(std::cos(a) * 60), kHeight / 2 + 34 + static_cast<int>(std::sin(a) * 16), i,
              ctx.frame + i * 5);
    }
    DrawShip(c, kWidth / 2.0f, kHeight / 2.0f + 34, ctx.frame * 0.05f, false);
  }

  void DrawPlay(Canvas& c, const Context& ctx) override {
    DrawSpace(c, 0);
    for (const auto& m : mox_) DrawMox(c, static_cast<int>(m.x), static_cast<int>(m.y), m.size, ctx.frame + m.phase);
    for (const auto& h : hunters_) DrawHunter(c, h, ctx.frame);
    for (const auto& s : shots_) {
      c.FillRect(static_cast<int>(s.x), static_cast<int>(s.y), 2, 2, pal::kLightGreen);
    }
    for (const auto& p : sparks_) c.Set(static_cast<int>(p.x), static_cast<int>(p.y), p.colour);
    // During the safe time the ship is drawn for three frames and hidden for three, to show that
    // it cannot be hit yet.
    if (deadFrames_ == 0 && (safeFrames_ == 0 || (ctx.frame / 3) % 2 == 0))
      DrawShip(c, ship_.x, ship_.y, angle_, thrusting_ && (ctx.frame & 2));
    DrawHud(c);
    if (bannerFrames_ > 0) {
      c.TextShadow(kWidth / 2, kHeight / 2 - 24, "WAVE " + std::to_string(wave), pal::kYellow, pal::kViolets + 8, 2,
                   Align::Centre);
      if (wave >= 3 && bannerFrames_ > 20) c.TextCentred(kHeight / 2 - 6, "HUNTERS INCOMING", pal::kLightRed);
    }
    // This line and the one below share the same place on screen. They cannot overlap, because
    // TideWarning is false while a surge runs.
    if (TideWarning() && (ctx.frame / 6) % 2 == 0)
      c.TextShadow(kWidth / 2, kHeight - 12, "THE TIDE IS RISING", pal::kLightCyan, pal::kBlues + 8, 1, Align::Centre);
    if (surgeFrames_ > 0)
      c.TextShadow(kWidth / 2, kHeight - 12, "TIDE! DOUBLE POINTS", pal::kYellow, pal::kViolets + 8, 1, Align::Centre);
    // Appears in the second half of the respawn delay and stays up while PlayStep holds the
    // counter at 1 for a blocked spawn point.
    if (deadFrames_ > 0 && lives > 0 && deadFrames_ < kRespawnFrames / 2)
      c.TextCentred(kHeight / 2 + 20, "GET READY", pal::kLightGrey);
  }

  std::string DebugText() const override {
    char text[64];
    std::snprintf(text, sizeof text, "%.1f,%.1f %s M%zu", ship_.vx, ship_.vy, controlName_, mox_.size());
    return text;
  }

 private:
  // The stick (both channels fresh) steers towards where it points; channel 1 alone is a controller's
  // second stick giving thrust along the nose; keys turn, thrust and brake. Live analog values last
  // a few steps, because the shell may send them less often than it steps the game.
  Controls ReadControls(const Input& in, const Context& ctx) {
    Controls c;
    // Bit 0 marks a fresh channel 0, which only the stick case has. Channel 1 therefore counts as
    // separate thrust only when it arrives without channel 0.
    if (in.analogFresh & 1u) stickFrame_ = ctx.frame;
    else if (in.analogFresh & 2u) thrustFrame_ = ctx.frame;
    controlName_ = "KEYS";
    if (ctx.frame - stickFrame_ <= kAnalogHold) {
      // The channels run from 0 to 1 with 0.5 as the centre, so this maps them to -1 .. 1. The
      // length is then capped at 1, because a corner position would give about 1.41.
      float sx = (in.analog[0] - 0.5f) * 2, sy = (in.analog[1] - 0.5f) * 2;  // y grows upward
      float m = std::min(1.0f, std::hypot(sx, sy));
      controlName_ = "STICK";
      if (m > kDeadZone) {
        c.hasTarget = true;
        // The arguments are x then y, not the usual y then x, which gives a heading with 0 up and
        // clockwise positive. Stick right (1, 0) yields pi / 2, where the nose is (1, 0) too.
        c.targetAngle = std::atan2(sx, sy);
        // Rescaled so that thrust starts from 0 at the rim of the dead zone instead of jumping to
        // 0.2. A deflection of 0.6 gives 0.4 / 0.8 = 0.5.
        c.thrust = (m - kDeadZone) / (1 - kDeadZone);
      }
    } else if (ctx.frame - thrustFrame_ <= kAnalogHold) {
      // Here the channel is used as it stands, without re-centring: 0.5 means half thrust.
      c.thrust = std::clamp(in.analog[1], 0.0f, 1.0f);
      controlName_ = "PAD";
    }
    // Keys are read whichever analog source is live, and come last so that UP overrides analog
    // thrust with full thrust. LEFT and RIGHT together cancel out.
    if (in.Held(key::kLeft)) c.turn -= 1;
    if (in.Held(key::kRight)) c.turn += 1;
    if (in.Held(key::kUp)) c.thrust = 1;
    c.brake = in.Held(key::kDown);
    c.rapid = in.Held(key::kFire1);
    return c;
  }

  void StepShip(const Controls& c, Context& ctx, Results& out) {
    angle_ += c.turn * kKeyTurn;
    float thrust = c.thrust;
    if (c.hasTarget) {
      float d = AngleDelta(angle_, c.targetAngle);
      // Limiting the turn to the remaining difference lets the nose settle exactly on the target
      // instead of swinging past it.
      angle_ += std::clamp(d, -kStickTurn, kStickTurn);
      // Mostly turn first, then push: thrust while facing away would send the ship sideways.
      if (std::fabs(d) > kPi / 2) thrust *= 0.2f;
      else if (std::fabs(d) > 0.4f) thrust *= 0.5f;
    }
    // Keeps the heading within one turn, the range AngleDelta relies on with its fixed offset of 3
    // pi.
    angle_ = Wrap(angle_, 2 * kPi);
    float dx = std::sin(angle_), dy = -std::cos(angle_);
    thrusting_ = thrust > 0.05f;
    // With drag alone, full thrust would level off near 0.085 * 0.988 / 0.012 = 7 pixels per step,
    // so it is the cap below that sets the top speed. A coasting ship loses half its speed in
    // about 57 steps.
    ship_.vx = (ship_.vx + dx * kAccel * thrust) * kDrag;
    ship_.vy = (ship_.vy + dy * kAccel * thrust) * kDrag;
    if (c.brake) ship_.vx *= 0.92f, ship_.vy *= 0.92f;
    float speed = std::hypot(ship_.vx, ship_.vy);
    // Both components are scaled by the same factor, so the cap changes the speed but not the
    // direction of drift.
    if (speed > kMaxSpeed) ship_.vx *= kMaxSpeed / speed, ship_.vy *= kMaxSpeed / speed;
    ship_.x = Wrap(ship_.x + ship_.vx, kWidth);
    ship_.y = Wrap(ship_.y + ship_.vy, kHeight);
    if (thrusting_ && ctx.rng.Chance(60)) {
      Spark p;
      p.x = ship_.x - dx * 5 + ctx.rng.Range(-1, 1);
      p.y = ship_.y - dy * 5 + ctx.rng.Range(-1, 1);
      p.vx = ship_.vx - dx * 1.2f, p.vy = ship_.vy - dy * 1.2f;
      p.life = 6;
      p.colour = kFlame;
      sparks_.push_back(p);
    }
    // The clock goes on counting while the shot limit blocks firing, so the next shot leaves on
    // the first step with room for it. At the normal rate no more than 4 shots are in flight, as
    // each lasts 34 steps and they come 9 apart; the limit of 6 is felt only in rapid fire.
    if (++fireClock_ >= (c.rapid ? kRapidFireEvery : kFireEvery) && shots_.size() < kMaxShots) {
      fireClock_ = 0;
      Shot s;
      s.x = ship_.x + dx * 6, s.y = ship_.y + dy * 6;
      // Shots inherit the ship's velocity, so a drifting ship fires at a slant to its nose.
      s.vx = ship_.vx + dx * kShotSpeed, s.vy = ship_.vy + dy * kShotSpeed;
      s.life = kShotLife;
      shots_.push_back(s);
      out.Sound("mox_shot");
    }
  }

  void StepShots() {
    for (auto& s : shots_) {
      s.x = Wrap(s.x + s.vx, kWidth);
      s.y = Wrap(s.y + s.vy, kHeight);
      --s.life;
    }
    std::erase_if(shots_, [](const Shot& s) { return s.life <= 0; });
  }

  // The tide: every so often, sooner in later waves, the mox surge at nearly twice their speed for a
  // few seconds, after a warning. Hits during a surge score double.
  void StepMox(Results& out) {
    // Steps between tides: 840 in wave 1, 480 in wave 7 and 450 from wave 8 on. TideWarning
    // repeats this formula, and the two must stay the same or the warning will not lead up to the
    // surge.
    int every = std::max(450, 900 - 60 * wave);
    if (bannerFrames_ == 0 && ++tideClock_ >= every) {
      tideClock_ = 0;
      surgeFrames_ = kSurgeFrames;
      out.Sound("mox_tide");
    }
    // The surge scales the movement and not the stored velocities, so mox fall back to their own
    // speed when it ends and Split never works from a boosted one.
    float pace = 1.0f;
    if (surgeFrames_ > 0) {
      --surgeFrames_;
      pace = 1.8f;
    }
    for (auto& m : mox_) {
      m.x = Wrap(m.x + m.vx * pace, kWidth);
      m.y = Wrap(m.y + m.vy * pace, kHeight);
    }
  }

  bool TideWarning() const {
    int every = std::max(450, 900 - 60 * wave);
    return surgeFrames_ == 0 && tideClock_ >= every - kTideWarnFrames;
  }

  // Hunters come in from the edges from wave 3 and home in on the ship, slowly at first.
  void StepHunters(Context& ctx, Results& out) {
    // The interval shrinks from 240 steps in wave 3 to 90 from wave 11 on. The clock stands still
    // during the banner, since the test order skips the increment.
    if (wave >= 3 && bannerFrames_ == 0 && huntersLeft_ > 0 && ++hunterClock_ >= std::max(90, 300 - 20 * wave)) {
      hunterClock_ = 0;
      --huntersLeft_;
      Hunter h;
      bool side = ctx.rng.Chance(50);
      // Only the left and top edges are used, which is enough because position 0 is next to the
      // right or bottom edge on a wrapping field.
      h.x = side ? 0.0f : static_cast<float>(ctx.rng.Below(kWidth));
      h.y = side ? static_cast<float>(ctx.rng.Below(kHeight)) : 0.0f;
      h.hits = wave >= 6 ? 2 : 1;
      hunters_.push_back(h);
      out.Sound("mox_hunter");
    }
    float top = std::min(1.4f, 0.55f + 0.06f * wave);
    for (auto& h : hunters_) {
      float dx = WrapDelta(h.x, ship_.x, kWidth), dy = WrapDelta(h.y, ship_.y, kHeight);
      // The lower bound avoids a division by zero when a hunter sits exactly on the ship's
      // position.
      float d = std::max(1.0f, std::hypot(dx, dy));
      // The pull is added to the velocity rather than replacing it, so hunters swing wide and
      // overshoot when the ship changes course.
      h.vx += dx / d * 0.04f, h.vy += dy / d * 0.04f;
      float speed = std::hypot(h.vx, h.vy);
      if (speed > top) h.vx *= top / speed, h.vy *= top / speed;
      h.x = Wrap(h.x + h.vx, kWidth);
      h.y = Wrap(h.y + h.vy, kHeight);
    }
  }

  // Compares squared distances, measured across the edges if that is shorter, so things meet over
  // the border just as Wrapped draws them. A distance of exactly r counts as a touch.
  static bool Touches(const Body& a, const Body& b, float r) {
    float dx = WrapDelta(a.x, b.x, kWidth), dy = WrapDelta(a.y, b.y, kHeight);
    return dx * dx + dy * dy <= r * r;
  }

  // Each shot takes at most one target, mox before hunters. Setting used ends the loops, so index
  // i is not used again after an erase. Spent shots are only marked with life 0 here and removed
  // at the end, which keeps the outer index valid.
  void HitTargets(Context& ctx, Results& out) {
    for (size_t s = 0; s < shots_.size(); ++s) {
      bool used = false;
      for (size_t i = 0; i < mox_.size() && !used; ++i) {
        if (!Touches(shots_[s], mox_[i], static_cast<float>(kMoxRadius[mox_[i].size] + 1))) continue;
        used = true;
        // A copy, because erase invalidates the element while its size, position and velocity are
        // still needed. Split also appends to mox_, which may move the whole array.
        Mox hit = mox_[i];
        mox_.erase(mox_.begin() + static_cast<long>(i));
        // A small mox hit during a surge pays 100 * 2 = 200. Hunters below pay the same 150 at any
        // time.
        AddScore(kMoxPoints[hit.size] * (surgeFrames_ > 0 ? 2 : 1));
        Burst(ctx, hit, kMoxBody[hit.size], 6 + 2 * (2 - hit.size));
        out.Sound("mox_pop" + std::to_string(hit.size + 1));
        if (hit.size < 2) Split(ctx, hit, shots_[s]);
      }
      for (size_t i = 0; i < hunters_.size() && !used; ++i) {
        if (!Touches(shots_[s], hunters_[i], 5)) continue;
        used = true;
        // A hunter that survives has still used up the shot; the loop condition then stops the
        // search.
        if (--hunters_[i].hits > 0) continue;
        Burst(ctx, hunters_[i], pal::kLightRed, 10);
        hunters_.erase(hunters_.begin() + static_cast<long>(i));
        AddScore(kHunterPoints);
        out.Sound("mox_pop1");
      }
      if (used) shots_[s].life = 0;
    }
    std::erase_if(shots_, [](const Shot& s) { return s.life <= 0; });
  }

  // Two smaller mox fly apart across the shot's path, a little faster than their parent.
  void Split(Context& ctx, const Mox& parent, const Shot& shot) {
    float len = std::max(0.1f, std::hypot(shot.vx, shot.vy));
    // The shot's direction turned by a right angle, at unit length. For a shot going straight up,
    // (0, -1) becomes (1, 0), so the pieces part to the left and right.
    float px = -shot.vy / len, py = shot.vx / len;
    float speed = std::hypot(parent.vx, parent.vy) * 1.25f + 0.15f;
    for (int side = -1; side <= 1; side += 2) {
      Mox m;
      m.size = parent.size + 1;
      m.phase = ctx.rng.Below(32);
      m.x = parent.x + px * side * 3, m.y = parent.y + py * side * 3;
      // Both halves keep half of the parent's drift and get opposite sideways pushes. A parent at
      // speed 0.4 gives a push of 0.4 * 1.25 + 0.15 = 0.65, and the constant part separates the
      // halves even if the parent hardly moves.
      m.vx = parent.vx * 0.5f + px * side * speed, m.vy = parent.vy * 0.5f + py * side * speed;
      mox_.push_back(m);
    }
  }

  // The caller makes sure the ship is alive and no longer in its safe time. Several touches in one
  // step cost a single life, and whatever was hit stays on the field.
  void CheckShipHit(Context& ctx, Results& out) {
    bool hit = false;
    for (const auto& m : mox_) hit = hit || Touches(ship_, m, static_cast<float>(kMoxRadius[m.size] + 3));
    for (const auto& h : hunters_) hit = hit || Touches(ship_, h, 6);
    if (!hit) return;
    Burst(ctx, ship_, pal::kWhite, 24);
    Burst(ctx, ship_, kFlame, 16);
    --lives;
    deadFrames_ = kRespawnFrames;
    out.Sound("mox_boom").Add("metaaction:", "playerdeath");
  }

  // Asks for 28 pixels between centres for every mox size. A large mox touches the ship at 9 + 3 =
  // 12, so even that one starts at least 16 pixels short of a hit.
  bool SpawnAreaClear() const {
    Body centre;
    centre.x = kWidth / 2.0f, centre.y = kHeight / 2.0f;
    for (const auto& m : mox_)
      if (Touches(centre, m, 28)) return false;
    for (const auto& h : hunters_)
      if (Touches(centre, h, 28)) return false;
    return true;
  }

  void SpawnShip() {
    // Resets the velocity as well as the position, so a new ship starts at rest.
    ship_ = Body{};
    ship_.x = kWidth / 2.0f, ship_.y = kHeight / 2.0f;
    angle_ = 0;
    safeFrames_ = kSafeFrames;
    fireClock_ = 0;
  }

  // Each wave brings one more large mox, a little faster, kept away from the ship at the start.
  void StartWave(Context& ctx, Results& out) {
    mox_.clear();
    // 3 mox in wave 1, rising to the limit of 9 in wave 7. The base speed goes on climbing to 1.2
    // in wave 15.
    int count = std::min(2 + wave, 9);
    float speed = std::min(1.2f, 0.3f + 0.06f * wave);
    for (int i = 0; i < count; ++i) {
      Mox m;
      // Draws positions until one is far enough from the ship. The excluded disc covers about a
      // quarter of the field, so few tries are needed. The distance matters because a new wave
      // grants no safe time.
      do {
        m.x = static_cast<float>(ctx.rng.Below(kWidth));
        m.y = static_cast<float>(ctx.rng.Below(kHeight));
      } while (Touches(m, ship_, 50));
      float a = ctx.rng.Unit() * 2 * kPi;
      float s = speed * (0.7f + 0.6f * ctx.rng.Unit());
      m.vx = std::cos(a) * s, m.vy = std::sin(a) * s;
      m.phase = ctx.rng.Below(32);
      mox_.push_back(m);
    }
    // None before wave 3, then 1, with one more every second wave up to 4 from wave 9.
    huntersLeft_ = wave >= 3 ? std::min(1 + (wave - 3) / 2, 4) : 0;
    hunterClock_ = 0;
    bannerFrames_ = kBannerFrames;
    tideClock_ = surgeFrames_ = 0;
    out.Sound("mox_wave").Add("metaaction:", "wavestart");
  }

  void Burst(Context& ctx, const Body& at, uint8_t colour, int count) {
    // Sparks beyond 200 are simply dropped, which bounds the work when several bursts overlap.
    for (int i = 0; i < count && sparks_.size() < 200; ++i) {
      Spark p;
      float a = ctx.rng.Unit() * 2 * kPi, s = 0.3f + ctx.rng.Unit() * 1.5f;
      p.x = at.x, p.y = at.y;
      p.vx = std::cos(a) * s, p.vy = std::sin(a) * s;
      p.life = ctx.rng.Range(10, 24);
      p.colour = colour;
      sparks_.push_back(p);
    }
  }

  void StepSparks() {
    for (auto& p : sparks_) {
      // Sparks are not wrapped: they are short-lived decoration and may drift off the screen.
      p.x += p.vx, p.y += p.vy;
      --p.life;
    }
    std::erase_if(sparks_, [](const Spark& p) { return p.life <= 0; });
  }

  void DrawSpace(Canvas& c, int frame) const {
    c.Clear(pal::kBlack);
    for (const auto& s : stars_) {
      // The product is formed before the division, so a star with factor 1 still moves, by one
      // pixel every 4 frames, while one with factor 3 moves three. DrawPlay passes frame 0, which
      // holds the stars still.
      int x = (s[0] + frame * s[2] / 4) % kWidth;
      c.Set(x, s[1], s[2] == 3 ? pal::kGrey0 + 2 : s[2] == 2 ? pal::kGrey0 + 8 : pal::kGrey0 + 12);
    }
  }

  // Drawn at its position and, near an edge, also where it wraps to, so nothing pops at the border.
  template <typename F>
  static void Wrapped(float x, float y, int margin, F draw) {
    // Tries the nine positions one field width or height apart and draws those within margin of
    // the screen, so margin must cover the reach of the drawing. A large mox at x = 2 has margin
    // 11 and is drawn at 2 and 194, while -190 is skipped.
    for (int ox = -1; ox <= 1; ++ox)
      for (int oy = -1; oy <= 1; ++oy) {
        float px = x + ox * kWidth, py = y + oy * kHeight;
        if (px < -margin || px > kWidth + margin || py < -margin || py > kHeight + margin) continue;
        draw(static_cast<int>(px), static_cast<int>(py));
      }
  }

  static void DrawMox(Canvas& c, int x, int y, int size, int frame) {
    int r = kMoxRadius[size];
    int wobble = (frame / 8) % 2;
    Wrapped(static_cast<float>(x), static_cast<float>(y), r + 2, [&](int px, int py) {
      c.FillCircle(px, py, r, kMoxBody[size]);
      // Only large mox pulse: their rim is one pixel wider for 8 out of every 16 frames. The
      // random phase keeps them from pulsing together.
      c.Circle(px, py, r + wobble * (size == 0), kMoxRim[size]);
      if (size < 2) {
        c.Set(px - r / 3, py - r / 3, pal::kWhite);
        c.Set(px + r / 3, py - r / 3, pal::kWhite);
        c.Set(px - r / 3, py - r / 3 + 1, pal::kBlack);
        c.Set(px + r / 3, py - r / 3 + 1, pal::kBlack);
      }
    });
  }

  static void DrawHunter(Canvas& c, const Hunter& h, int frame) {
    uint8_t colour = (frame / 4) % 2 ? pal::kLightRed : pal::kReds + 2;
    Wrapped(h.x, h.y, 6, [&](int px, int py) {
      // Two nested diamonds make the outline thicker. The centre is white while the hunter can
      // take another hit and yellow when the next one destroys it.
      for (int r = 5; r >= 4; --r) {
        c.Line(px, py - r, px + r, py, colour);
        c.Line(px + r, py, px, py + r, colour);
        c.Line(px, py + r, px - r, py, colour);
        c.Line(px - r, py, px, py - r, colour);
      }
      c.FillRect(px - 1, py - 1, 2, 2, h.hits > 1 ? pal::kWhite : pal::kYellow);
    });
  }

  static void DrawShip(Canvas& c, float x, float y, float angle, bool flame) {
    float dx = std::sin(angle), dy = -std::cos(angle);
    // Turns a point given in the ship's own terms, forward along the nose and side to its right,
    // into screen pixels. At heading 0, 8 forward lies 8 pixels above the centre.
    auto at = [&](float forward, float side, float ox, float oy) {
      return std::pair<int, int>{static_cast<int>(std::lround(ox + dx * forward - dy * side)),
                                 static_cast<int>(std::lround(oy + dy * forward + dx * side))};
    };
    Wrapped(x, y, 8, [&](int px, int py) {
      // Wrapped passes whole pixels, so the fraction of the position is added back before the
      // corners are rotated and rounded.
      float fx = static_cast<float>(px) + (x - std::floor(x)), fy = static_cast<float>(py) + (y - std::floor(y));
      auto nose = at(8, 0, fx, fy), left = at(-6, -6, fx, fy), right = at(-6, 6, fx, fy), back = at(-3, 0, fx, fy);
      c.Line(nose.first, nose.second, left.first, left.second, kShipColour);
      c.Line(nose.first, nose.second, right.first, right.second, kShipColour);
      c.Line(left.first, left.second, back.first, back.second, kShipColour);
      c.Line(right.first, right.second, back.first, back.second, kShipColour);
      auto cockpit = at(2, 0, fx, fy);
      c.Set(cockpit.first, cockpit.second, kShipCockpit);
      if (flame) {
        auto tail = at(-8, 0, fx, fy);
        c.Line(back.first, back.second, tail.first, tail.second, kFlame);
      }
    });
  }

  static GameInfo MakeInfo() {
    GameInfo info;
    info.name = "MOXTIDE";
    info.sku = "moxtide";
    info.controls = "LRUDaxy";
    info.schemePortrait = "v-analog";
    info.landscapeZoom = 1;
    info.cheats = {{'W', false, "Skip wave"}};
    info.keywords = {"shooter", "space", "inertia", "analog"};
    info.lateReveal = 1;
    info.resolutions = {{kWidth, kHeight}};
    return info;
  }

  GameInfo info_ = MakeInfo();
  // Each star holds x, y and a factor that sets both its scroll speed and its grey.
  std::vector<std::array<int, 3>> stars_;
  Body ship_;
  float angle_ = 0;
  bool thrusting_ = false;
  std::vector<Mox> mox_;
  std::vector<Hunter> hunters_;
  std::vector<Shot> shots_;
  std::vector<Spark> sparks_;
  int fireClock_ = 0, deadFrames_ = 0, safeFrames_ = 0, bannerFrames_ = 0;
  int huntersLeft_ = 0, hunterClock_ = 0, nextExtra_ = kExtraShipEvery;
  int stickFrame_ = -1000, thrustFrame_ = -1000;
  int tideClock_ = 0, surgeFrames_ = 0;
  // Points only at string literals, so nothing has to be freed and DebugText can read it at any
  // time.
  const char* controlName_ = "KEYS";
};

}  // namespace

QB_REGISTER_GAME(Moxtide, 4);

}  // namespace qb::games
