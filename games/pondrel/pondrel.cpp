// pondrel.cpp -- PONDREL, defend the core: a paddle slides on a half circle round the core at the
// bottom of the screen and bats the drones' bolts back at them. The arc position comes from a touch
// (the "pondrel" touch stripe reports points on that half circle) or from LEFT / RIGHT.
#include <algorithm>
#include <cmath>
#include <cstdio>
#include <string>
#include <vector>

#include "core/ArcadeGame.h"

namespace qb::games {
namespace {

constexpr float kPi = 3.14159265f;
constexpr int kSize = 160;
constexpr float kCoreX = kSize * 0.5f, kCoreY = kSize * 0.9f;  // the touch stripe's half circle is centred here
constexpr float kArcRadius = 44;       // where the paddle runs
constexpr float kPaddleHalf = 0.30f;   // half the paddle's length, in radians
constexpr float kMinAngle = 0.12f;     // the paddle stops short of the ground at both ends
constexpr float kTouchFollow = 0.22f;  // radians per step the paddle moves towards a touch
constexpr int kCoreRadius = 9;
constexpr int kMaxShields = 5;
constexpr int kMaxBounces = 4;
constexpr int kHitPauseFrames = 45, kBannerFrames = 60, kCoreBlastFrames = 75;

constexpr uint8_t kPaddle = pal::kLightGreen, kPaddleEdge = pal::kGreens + 8;
constexpr uint8_t kTrack = pal::kGrey0 + 13, kGroundColour = pal::kGrey0 + 10;
constexpr uint8_t kHostile = pal::kLightRed, kFriendly = pal::kLightCyan;

const Sprite& DroneSprite(bool armoured, int frame) {
  static const Sprite plain[2] = {
      Sprite::FromArt({"..###..", ".#o#o#.", "#######", ".#.#.#."}, {{'#', pal::kMagentas + 3}, {'o', pal::kYellow}}),
      Sprite::FromArt({"..###..", ".#o#o#.", "#######", "#.#.#.#"}, {{'#', pal::kMagentas + 3}, {'o', pal::kYellow}})};
  static const Sprite armour[2] = {
      Sprite::FromArt({".#####.", "##o#o##", "#######", ".#.#.#."}, {{'#', pal::kOranges + 1}, {'o', pal::kWhite}}),
      Sprite::FromArt({".#####.", "##o#o##", "#######", "#.#.#.#"}, {{'#', pal::kOranges + 1}, {'o', pal::kWhite}})};
  const int step = (frame / 8) & 1;
  return armoured ? armour[step] : plain[step];
}

struct Drone {
  float x = 0, y = 0, vx = 0;
  int row = 0;  // 0..2; a row sweeps as one
  int hits = 1;
  int fireClock = 0;
};

struct Bolt {
  float x = 0, y = 0, vx = 0, vy = 0;
  bool friendly = false;
  int chain = 0;    // drones this bolt has taken down since it was batted back
  int bounces = 0;  // walls a batted bolt has ricocheted off
};

struct Spark {
  float x, y, vx, vy;
  int life;
  uint8_t colour;
};

float AngleFromCore(float x, float y) { return std::atan2(kCoreY - y, x - kCoreX); }

class Pondrel : public ArcadeGame {
 public:
  Pondrel() : ArcadeGame('P', 6000) {
    style.title = pal::kLightGreen;
    style.accent = pal::kYellow;
  }
  const GameInfo& Info() const override { return info_; }

  void KeyLabels(Results& out) const override {
    out.KeyLabel(KeySlot::Left, "left").KeyLabel(KeySlot::Right, "right").KeyLabel(KeySlot::Fire1, "slide");
  }

 protected:
  bool StartsOnTouch() const override { return true; }

  void OnReset(Context& ctx, Canvas&) override {
    stars_.clear();
    for (int i = 0; i < 40; ++i) stars_.push_back({ctx.rng.Below(kSize), ctx.rng.Below(kSize * 3 / 4), ctx.rng.Range(1, 3)});
    paddle_ = kPi / 2;
    drones_.clear();
    bolts_.clear();
    sparks_.clear();
  }


  void HowToPlay(const Context& ctx, std::vector<std::string_view>& lines) const override {
    if (ctx.Touch()) lines = {"SLIDE ON THE BAR TO", "MOVE YOUR PADDLE."};
    else lines = {"LEFT/RIGHT: MOVE", "THE PADDLE."};
    lines.insert(lines.end(), {"", "BAT RED BOLTS BACK", "AT THE DRONES.", "ONE BOLT CAN CHAIN", "SEVERAL DRONES!", "",
                               "KEEP THEM OFF THE CORE"});
  }

  void NewGame(Context& ctx, Results& out) override {
    paddle_ = kPi / 2;
    keySpeed_ = 0;
    bolts_.clear();
    sparks_.clear();
    pauseFrames_ = blastFrames_ = 0;
    StartWave(ctx, out);
  }

  void OnCheat(int key, Context& ctx, Results& out) override {
    if (key == 'S' || key == 's') {
      lives = std::min(lives + 1, kMaxShields);
      out.Sound("pond_wave");
    } else if ((key == 'W' || key == 'w') && blastFrames_ == 0) {
      ++wave;
      StartWave(ctx, out);
    }
  }

  void PlayStep(const Input& in, Context& ctx, Results& out) override {
    StepSparks();
    if (bannerFrames_ > 0) --bannerFrames_;
    if (blastFrames_ > 0) {
      if (--blastFrames_ == 0) return EndGame(ctx, out);
      return;
    }
    MovePaddle(in);
    if (pauseFrames_ > 0) {
      --pauseFrames_;
      return;
    }
    StepDrones(ctx, out);
    StepBolts(ctx, out);
    if (drones_.empty() && blastFrames_ == 0) {
      AddScore(200 * wave);
      ++wave;
      if (wave % 3 == 1 && lives < kMaxShields) {
        ++lives;
        out.Message("SHIELD RESTORED");
      }
      StartWave(ctx, out);
    }
  }

  void DrawTitleBackdrop(Canvas& c, const Context& ctx) override {
    DrawScene(c, ctx.frame, -1);  // no core: the start prompt runs across its place
    if (TitlePage(ctx) != 0) return;  // text pages and initials entry: no art behind the lines
    for (int i = 0; i < 3; ++i)
      c.Draw(DroneSprite(i == 1, ctx.frame), kSize / 2 - 45 + i * 32, kSize / 2 + 8 + (i == 1 ? -3 : 0), false, 2);
    float demo = kPi / 2 + std::sin(static_cast<float>(ctx.frame) * 0.04f) * 1.0f;
    DrawPaddle(c, demo);
  }

  void DrawPlay(Canvas& c, const Context& ctx) override {
    DrawScene(c, ctx.frame, lives);
    for (const auto& d : drones_) {
      const Sprite& s = DroneSprite(d.hits > 1, ctx.frame);
      c.Draw(s, static_cast<int>(d.x) - s.width, static_cast<int>(d.y) - s.height, false, 2);
    }
    for (const auto& b : bolts_) {
      int x = static_cast<int>(b.x), y = static_cast<int>(b.y);
      if (b.friendly) {
        c.Set(static_cast<int>(b.x - b.vx * 2), static_cast<int>(b.y - b.vy * 2), pal::kCyans + 6);
        c.FillRect(x - 1, y - 1, 3, 3, kFriendly);
      } else {
        c.FillRect(x - 1, y - 1, 3, 3, (ctx.frame / 3) % 2 ? kHostile : pal::kYellow);
      }
    }
    for (const auto& p : sparks_) c.Set(static_cast<int>(p.x), static_cast<int>(p.y), p.colour);
    if (blastFrames_ == 0) DrawPaddle(c, paddle_);
    DrawHud(c);
    if (bannerFrames_ > 0) {
      c.TextShadow(kSize / 2, 40, "WAVE " + std::to_string(wave), pal::kYellow, pal::kBrown, 2, Align::Centre);
      if (wave == 1) c.TextCentred(60, "DEFEND THE CORE!", pal::kLightGrey);
    }
  }

  std::string DebugText() const override {
    char text[48];
    std::snprintf(text, sizeof text, "A%d B%zu D%zu", static_cast<int>(paddle_ * 180 / kPi), bolts_.size(), drones_.size());
    return text;
  }

 private:
  // A touch anywhere sets where the paddle heads: its angle seen from the core (the touch stripe's
  // points lie on the half circle round it). Keys slide it, faster the longer they are held.
  void MovePaddle(const Input& in) {
    if (in.touching) {
      float target = std::clamp(AngleFromCore(static_cast<float>(in.touchX), static_cast<float>(in.touchY)), kMinAngle,
                                kPi - kMinAngle);
      if (in.touchY > kCoreY) target = in.touchX < kCoreX ? kPi - kMinAngle : kMinAngle;
      paddle_ += std::clamp(target - paddle_, -kTouchFollow, kTouchFollow);
    }
    int dir = (in.Held(key::kLeft) ? 1 : 0) - (in.Held(key::kRight) ? 1 : 0);
    keySpeed_ = dir ? std::min(keySpeed_ + 0.01f, 0.1f) : 0.04f;
    paddle_ += static_cast<float>(dir) * keySpeed_;
    paddle_ = std::clamp(paddle_, kMinAngle, kPi - kMinAngle);
  }

  // Drones sweep side to side in rows and fire at the core; later waves fire sooner and faster.
  void StartWave(Context& ctx, Results& out) {
    drones_.clear();
    bolts_.clear();
    int count = std::min(3 + wave, 10);
    float speed = std::min(0.35f + 0.05f * static_cast<float>(wave), 0.9f);
    // Three rows, each spread evenly and sweeping as one, so drones never pile on each other.
    for (int row = 0; row < 3; ++row) {
      int perRow = count / 3 + (row < count % 3 ? 1 : 0);
      float rowSpeed = (row % 2 ? -speed : speed) * (0.8f + 0.4f * ctx.rng.Unit());
      float gap = std::min(40.0f, static_cast<float>(kSize - 40) / static_cast<float>(std::max(perRow, 1)));
      float left = (kSize - gap * static_cast<float>(perRow - 1)) / 2;
      for (int k = 0; k < perRow; ++k) {
        Drone d;
        d.row = row;
        d.y = 26.0f + static_cast<float>(row) * 14;
        d.x = left + gap * static_cast<float>(k);
        d.vx = rowSpeed;
        d.hits = wave >= 3 && row == 0 ? 2 : 1;
        d.fireClock = 40 + ctx.rng.Below(FireInterval());
        drones_.push_back(d);
      }
    }
    bannerFrames_ = kBannerFrames;
    pauseFrames_ = kBannerFrames / 2;
    out.Sound("pond_wave").Add("metaaction:", "wavestart");
  }

  int FireInterval() const { return std::max(50, 220 - 15 * wave); }
  float BoltSpeed() const { return std::min(0.75f + 0.07f * static_cast<float>(wave), 1.6f); }

  void StepDrones(Context& ctx, Results& out) {
    size_t hostile = 0;
    for (const auto& b : bolts_) hostile += !b.friendly;
    size_t maxHostile = static_cast<size_t>(std::min(1 + wave, 8));
    bool turn[3] = {false, false, false};
    for (auto& d : drones_) {
      d.x += d.vx;
      if (d.x < 10 || d.x > kSize - 10) turn[d.row] = true;
    }
    for (auto& d : drones_)
      if (turn[d.row]) d.vx = -d.vx, d.x = std::clamp(d.x, 10.0f, kSize - 10.0f);
    for (auto& d : drones_) {
      if (--d.fireClock > 0) continue;
      d.fireClock = FireInterval() / 2 + ctx.rng.Below(FireInterval());
      if (hostile >= maxHostile) continue;
      // Aimed at the core, spread a little so the paddle has to move.
      int spread = std::min(10 + 3 * wave, 36);
      float tx = kCoreX + static_cast<float>(ctx.rng.Range(-spread, spread)), ty = kCoreY;
      float dx = tx - d.x, dy = ty - d.y, len = std::max(1.0f, std::hypot(dx, dy));
      Bolt b;
      b.x = d.x, b.y = d.y + 6;
      b.vx = dx / len * BoltSpeed(), b.vy = dy / len * BoltSpeed();
      bolts_.push_back(b);
      ++hostile;
      out.Sound("pond_fire");
    }
  }

  void StepBolts(Context& ctx, Results& out) {
    for (auto& b : bolts_) {
      b.x += b.vx, b.y += b.vy;
      if (b.friendly) {
        // A batted bolt ricochets round the drone field off the walls and the top, and burns out
        // when it has bounced enough or sinks back towards the core, so it never turns on the player.
        if (b.x < 2 || b.x > kSize - 2) b.vx = -b.vx, b.x = std::clamp(b.x, 2.0f, kSize - 2.0f), ++b.bounces;
        if (b.y < 12) b.vy = std::fabs(b.vy), b.y = 12, ++b.bounces;
        if (b.bounces > kMaxBounces || (b.vy > 0 && b.y > kCoreY - kArcRadius - 12)) b.y = -100;
        HitDrones(b, ctx, out);
        continue;
      }
      float dx = b.x - kCoreX, dy = b.y - kCoreY, d = std::hypot(dx, dy);
      if (d <= kArcRadius + 2 && d >= kArcRadius - 4 && std::fabs(AngleFromCore(b.x, b.y) - paddle_) <= kPaddleHalf + 0.04f) {
        Bat(b, dx / d, dy / d);
        AddScore(10);
        out.Sound("pond_bat");
      } else if (d <= kCoreRadius + 1) {
        return HitCore(ctx, out);  // clears every bolt: nothing more to move this step
      }
    }
    std::erase_if(bolts_, [](const Bolt& b) { return b.y < -4 || b.y > kSize + 4; });
  }

  // Reflects off the paddle's curve; where it hits along the paddle bends it further, as on a bat.
  void Bat(Bolt& b, float nx, float ny) {
    float dot = b.vx * nx + b.vy * ny;
    float vx = b.vx - 2 * dot * nx, vy = b.vy - 2 * dot * ny;
    float offset = std::clamp((AngleFromCore(b.x, b.y) - paddle_) / kPaddleHalf, -1.0f, 1.0f);
    // The tangent pointing towards larger angles (leftwards along the arc) is (-ny, nx) on screen.
    float speed = std::hypot(b.vx, b.vy) * 1.3f;
    vx += -ny * offset * speed * 0.8f;
    vy += nx * offset * speed * 0.8f;
    float len = std::max(0.01f, std::hypot(vx, vy));
    b.vx = vx / len * speed, b.vy = vy / len * speed;
    if (b.vy > -0.3f) b.vy = -0.3f;  // always away from the core
    b.friendly = true;
    b.chain = 0;
    b.bounces = 0;
  }

  void HitDrones(Bolt& b, Context& ctx, Results& out) {
    for (size_t i = 0; i < drones_.size(); ++i) {
      Drone& d = drones_[i];
      if (std::fabs(d.x - b.x) > 8 || std::fabs(d.y - b.y) > 5) continue;
      if (--d.hits > 0) {
        b.vy = -b.vy;  // the armour knocks it back
        Burst(ctx, b.x, b.y, pal::kOranges + 1, 6);
        out.Sound("pond_clank");
        return;
      }
      ++b.chain;
      AddScore(100 * b.chain);
      Burst(ctx, d.x, d.y, pal::kMagentas + 3, 14);
      out.Sound("pond_pop");
      if (b.chain >= 2) out.Message("CHAIN x" + std::to_string(b.chain));
      drones_.erase(drones_.begin() + static_cast<long>(i));
      return;
    }
  }

  void HitCore(Context& ctx, Results& out) {
    --lives;
    Burst(ctx, kCoreX, kCoreY, pal::kYellow, 20);
    bolts_.clear();
    if (lives <= 0) {
      blastFrames_ = kCoreBlastFrames;
      Burst(ctx, kCoreX, kCoreY, pal::kWhite, 40);
      out.Sound("pond_blast").Add("metaaction:", "playerdeath");
      return;
    }
    pauseFrames_ = kHitPauseFrames;
    out.Sound("pond_hit");
  }

  void Burst(Context& ctx, float x, float y, uint8_t colour, int count) {
    for (int i = 0; i < count && sparks_.size() < 200; ++i) {
      float a = ctx.rng.Unit() * 2 * kPi, s = 0.3f + ctx.rng.Unit() * 1.4f;
      sparks_.push_back({x, y, std::cos(a) * s, std::sin(a) * s, ctx.rng.Range(10, 24), colour});
    }
  }

  void StepSparks() {
    for (auto& p : sparks_) p.x += p.vx, p.y += p.vy, --p.life;
    std::erase_if(sparks_, [](const Spark& p) { return p.life <= 0; });
  }

  // shields < 0 draws the ground without the core and its track.
  void DrawScene(Canvas& c, int frame, int shields) const {
    c.Clear(pal::kBlack);
    for (const auto& s : stars_) c.Set(s[0], s[1], s[2] == 3 ? pal::kGrey0 + 3 : pal::kGrey0 + 10);
    c.FillRect(0, static_cast<int>(kCoreY) + 2, kSize, kSize, kGroundColour);
    c.HLine(0, kSize - 1, static_cast<int>(kCoreY) + 2, pal::kGrey0 + 6);
    if (shields < 0) return;
    for (int i = 0; i <= 40; ++i) {  // the paddle's track, dotted
      float a = kPi * static_cast<float>(i) / 40;
      c.Set(static_cast<int>(kCoreX + std::cos(a) * kArcRadius), static_cast<int>(kCoreY - std::sin(a) * kArcRadius), kTrack);
    }
    int pulse = (frame / 10) % 2;
    uint8_t core = blastFrames_ > 0 ? pal::kWhite : shields >= 3 ? pal::kCyans + 2 : shields == 2 ? pal::kYellow : pal::kLightRed;
    if (blastFrames_ > 0 && (frame / 2) % 2) core = pal::kRed;
    c.FillCircle(static_cast<int>(kCoreX), static_cast<int>(kCoreY), kCoreRadius - 2 + pulse, core);
    c.Circle(static_cast<int>(kCoreX), static_cast<int>(kCoreY), kCoreRadius, pal::kWhite);
    for (int s = 0; s < shields && s < kMaxShields; ++s)  // one ring per shield left
      c.Circle(static_cast<int>(kCoreX), static_cast<int>(kCoreY), kCoreRadius + 3 + 2 * s, pal::kCyans + 8);
  }

  static void DrawPaddle(Canvas& c, float angle) {
    for (int i = -12; i <= 12; ++i) {
      float a = angle + kPaddleHalf * static_cast<float>(i) / 12;
      for (int r = -1; r <= 2; ++r) {
        float radius = kArcRadius + static_cast<float>(r);
        uint8_t colour = r == 2 || std::abs(i) == 12 ? kPaddleEdge : kPaddle;
        c.Set(static_cast<int>(std::lround(kCoreX + std::cos(a) * radius)),
              static_cast<int>(std::lround(kCoreY - std::sin(a) * radius)), colour);
      }
    }
  }

  static GameInfo MakeInfo() {
    GameInfo info;
    info.name = "PONDREL";
    info.sku = "pondrel";
    info.controls = "LR1";
    info.schemePortrait = "arcfull";
    info.cheats = {{'S', true, "Extra shield"}, {'W', false, "Skip wave"}};
    info.keywords = {"paddle", "defence", "arc", "touch"};
    info.resolutions = {{kSize, kSize}};
    return info;
  }

  GameInfo info_ = MakeInfo();
  std::vector<std::array<int, 3>> stars_;
  float paddle_ = kPi / 2, keySpeed_ = 0;
  std::vector<Drone> drones_;
  std::vector<Bolt> bolts_;
  std::vector<Spark> sparks_;
  int bannerFrames_ = 0, pauseFrames_ = 0, blastFrames_ = 0;
};

}  // namespace

QB_REGISTER_GAME(Pondrel, 6);

}  // namespace qb::games
