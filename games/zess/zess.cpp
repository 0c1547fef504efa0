// zess.cpp -- ZESS, a falling-letters typing game: zap each letter before it lands by typing it, or by
// picking it on the letter wheel with left/right and firing. Waves walk the keyboard from the home row
// to every key, each faster and busier than the last.
#include <algorithm>
#include <array>
#include <cstdio>
#include <string>
#include <vector>

#include "core/ArcadeGame.h"

namespace qb::games {
namespace {

constexpr int kGroundY = 176;
constexpr int kLetterW = 14, kLetterH = 18;
constexpr int kColumns = 8, kColumnStep = 19, kColumnLeft = 5;
constexpr int kLettersPerWave = 20;
constexpr int kCannonX = 80, kCannonY = 180;
constexpr int kTopY = 20;  // below the score line; letters come out from under it
constexpr int kBannerFrames = 70;

// The letters each wave draws from: the home row first, then the rows above and below.
const char* LettersOfWave(int wave) {
  static constexpr std::array<const char*, 4> sets = {"ASDFGHJKL", "ASDFGHJKLQWERTYUIOP",
                                                      "ASDFGHJKLQWERTYUIOPZXCVBNM",
                                                      "ABCDEFGHIJKLMNOPQRSTUVWXYZ0123456789"};
  return sets[static_cast<size_t>(std::clamp(wave - 1, 0, 3))];
}

const char* WaveName(int wave) {
  static constexpr std::array<const char*, 4> names = {"HOME ROW", "TOP ROW", "BOTTOM ROW", "ALL KEYS"};
  return names[static_cast<size_t>(std::clamp(wave - 1, 0, 3))];
}

struct Letter {
  char c;
  int x;
  float y, vy;
};

struct Zap {
  int x, y, frames;
};

struct Spark {
  float x, y, vx, vy;
  int life;
  uint8_t colour;
};

char Upper(int code) {
  if (code >= 'a' && code <= 'z') return static_cast<char>(code - 32);
  if ((code >= 'A' && code <= 'Z') || (code >= '0' && code <= '9')) return static_cast<char>(code);
  return 0;
}

class Zess : public ArcadeGame {
 public:
  Zess() : ArcadeGame('Z', 4000) {
    style.title = pal::kPink;
    style.accent = pal::kYellow;
  }
  const GameInfo& Info() const override { return info_; }

  void KeyLabels(Results& out) const override {
    out.KeyLabel(KeySlot::Left, "left").KeyLabel(KeySlot::Right, "right").KeyLabel(KeySlot::Fire1, "zap");
  }

 protected:
  void OnReset(Context&, Canvas& canvas) override {
    w_ = canvas.Width();
    h_ = canvas.Height();
    letters_.clear();
    zaps_.clear();
    sparks_.clear();
  }

  // The title waits for Return (or the accept button): typed letters there must not start a round.
  std::string_view StartPrompt(const Context& ctx) const override {
    // With a controller the accept glyph shows in the prompt's gap; on touch the OK button starts.
    return ctx.Controller() || ctx.Touch() ? ArcadeGame::StartPrompt(ctx) : "PRESS RETURN";
  }

  void HowToPlay(const Context& ctx, std::vector<std::string_view>& lines) const override {
    lines = {"ZAP EVERY LETTER", "BEFORE IT LANDS.", ""};
    if (ctx.Keyboard()) lines.insert(lines.end(), {"TYPE THE LETTER,", "OR PICK IT WITH", "LEFT/RIGHT + FIRE."});
    else lines.insert(lines.end(), {"PICK A LETTER WITH", "LEFT/RIGHT,", "THEN FIRE TO ZAP."});
    lines.insert(lines.end(), {"", "HITS IN A ROW", "MULTIPLY POINTS."});
  }

  void NewGame(Context&, Results& out) override {
    streak_ = 0;
    pick_ = 0;
    StartWave(out);
  }

  void PlayStep(const Input& in, Context& ctx, Results& out) override {
    StepEffects();
    if (banner_ > 0) --banner_;
    if (crashFlash_ > 0) --crashFlash_;
    if (banner_ > kBannerFrames - 30) return;  // the wave's name shows before letters fall
    for (int code : in.typed)
      if (char c = Upper(code)) Shoot(c, ctx, out);
    StepWheel(in, ctx, out);
    StepSpawn(ctx);
    StepLetters(ctx, out);
    if (lives <= 0) return EndGame(ctx, out);
    if (spawned_ >= kLettersPerWave && letters_.empty()) {
      AddScore(50 * wave);
      ++wave;
      StartWave(out);
    }
  }

  void DrawTitleBackdrop(Canvas& c, const Context& ctx) override {
    c.Clear(pal::kBlack);
    // Letters drift down behind the name page from above the top until they land on the ground line. The
    // pages of text keep only the two outer columns, which clear their widest line, nearly faded out.
    bool namePage = TitlePage(ctx) == 0;
    uint8_t colour = namePage ? pal::kViolets + 12 : pal::kViolets + 15;
    constexpr int kDriftH = 16;  // a letter at scale 2
    for (int i = 0; i < 9; ++i) {
      if (!namePage && i != 0 && i != 8) continue;
      int x = 8 + i * 17;
      int y = (ctx.frame * (1 + i % 3) / 2 + i * 53) % kGroundY - kDriftH;
      char s[2] = {"ZESSTYPER"[i], 0};
      c.Text(x, y, s, colour, 2);
    }
    c.HLine(0, w_ - 1, kGroundY, pal::kViolets + 9);
  }

  void DrawPlay(Canvas& c, const Context& ctx) override {
    c.Clear(pal::kBlack);
    for (int y = kGroundY - 60; y < kGroundY; y += 12) c.HLine(0, w_ - 1, y, pal::kGrey0 + 15);  // danger lines
    for (const auto& l : letters_) DrawLetter(c, l, ctx);
    for (const auto& z : zaps_) {
      c.Line(kCannonX, kCannonY - 4, z.x, z.y, z.frames > 2 ? pal::kWhite : pal::kLightCyan);
      c.Line(kCannonX + 1, kCannonY - 4, z.x + 1, z.y, pal::kCyans + 4);
    }
    for (const auto& p : sparks_) c.Set(static_cast<int>(p.x), static_cast<int>(p.y), p.colour);
    c.FillRect(0, kGroundY, w_, h_ - kGroundY, crashFlash_ > 0 && (crashFlash_ / 3) % 2 ? pal::kRed : pal::kGrey0 + 14);
    c.HLine(0, w_ - 1, kGroundY, pal::kViolets + 4);
    DrawWheel(c);
    c.FillRect(0, 0, w_, kTopY, pal::kBlack);
    c.HLine(0, w_ - 1, kTopY - 1, pal::kGrey0 + 13);
    DrawHud(c);
    if (streak_ >= 10) c.TextShadow(2, 11, "X" + std::to_string(Multiplier()), pal::kYellow, style.shadow);
    if (banner_ > 0) {
      c.TextShadow(w_ / 2, 70, "WAVE " + std::to_string(wave), pal::kYellow, pal::kMagenta, 2, Align::Centre);
      c.TextShadow(w_ / 2, 92, WaveName(wave), pal::kWhite, style.shadow, 1, Align::Centre);
    }
  }

  std::string DebugText() const override {
    return "L" + std::to_string(letters_.size()) + " N" + std::to_string(spawned_) + " K" + std::to_string(streak_);
  }

 private:
  int Multiplier() const { return std::min(4, 1 + streak_ / 10); }
  float FallSpeed() const { return 0.42f + 0.07f * static_cast<float>(std::min(wave - 1, 12)); }
  int SpawnInterval() const { return std::max(14, 56 - 6 * (wave - 1)); }
  size_t MaxOnScreen() const { return static_cast<size_t>(std::min(3 + wave, 9)); }

  void StartWave(Results& out) {
    letters_.clear();
    spawned_ = 0;
    spawnClock_ = 10;
    banner_ = kBannerFrames;
    out.Sound("zess_wave_start").Add("metaaction:", "wavestart");
    if (wave > 1) out.Message("WAVE " + std::to_string(wave) + ": " + WaveName(wave));
  }

  void StepSpawn(Context& ctx) {
    if (spawned_ >= kLettersPerWave || letters_.size() >= MaxOnScreen() || --spawnClock_ > 0) return;
    spawnClock_ = SpawnInterval() + ctx.rng.Below(20);
    const char* set = LettersOfWave(wave);
    int n = static_cast<int>(std::char_traits<char>::length(set));
    // A column whose last letter has barely left the top is skipped, so letters never overlap.
    for (int tries = 0; tries < kColumns; ++tries) {
      int col = ctx.rng.Below(kColumns);
      int x = kColumnLeft + col * kColumnStep;
      bool busy = std::any_of(letters_.begin(), letters_.end(), [&](const Letter& l) { return l.x == x && l.y < kTopY + 12; });
      if (busy) continue;
      float vy = FallSpeed() + 0.05f * static_cast<float>(ctx.rng.Below(4));
      // Prefer a letter not already falling, so one key press means one letter.
      char c = set[ctx.rng.Below(n)];
      for (int again = 0; again < 4 && LettersOnScreen(-1e5f).find(c) != std::string::npos; ++again)
        c = set[ctx.rng.Below(n)];
      letters_.push_back({c, x, static_cast<float>(kTopY - kLetterH), vy});
      ++spawned_;
      return;
    }
  }

  void StepLetters(Context& ctx, Results& out) {
    for (auto& l : letters_) {
      l.y += l.vy;
      if (l.y + kLetterH >= kGroundY) {
        lives = std::max(0, lives - 1);
        streak_ = 0;
        crashFlash_ = 24;
        Burst(ctx, l, pal::kLightRed, 20);
        out.Sound("crash").Add("metaaction:", "playerdeath");
        l.y = -1e6f;
      }
    }
    std::erase_if(letters_, [](const Letter& l) { return l.y < -1e5f; });
  }

  // Zaps the lowest letter c on screen: the most urgent one is the one a player means.
  void Shoot(char c, Context& ctx, Results& out) {
    auto best = letters_.end();
    for (auto it = letters_.begin(); it != letters_.end(); ++it)
      if (it->c == c && it->y > kTopY - kLetterH + 4 && (best == letters_.end() || it->y > best->y)) best = it;
    if (best == letters_.end()) {
      streak_ = 0;
      out.Sound("miss");
      return;
    }
    ++streak_;
    int height = std::max(0, kGroundY - static_cast<int>(best->y) - kLetterH);
    AddScore((10 * wave + height / 8) * Multiplier());
    zaps_.push_back({best->x + kLetterW / 2, static_cast<int>(best->y) + kLetterH / 2, 5});
    Burst(ctx, *best, pal::kYellow, 14);
    out.Sound(streak_ % 10 == 0 ? "streak" : "zap");
    letters_.erase(best);
  }

  // The wheel steps through the distinct letters now falling, in alphabetical order.
  void StepWheel(const Input& in, Context& ctx, Results& out) {
    std::string onScreen = LettersOnScreen();
    if (onScreen.empty()) {
      pick_ = 0;
      return;
    }
    if (onScreen.find(pick_) == std::string::npos) {
      auto next = std::find_if(onScreen.begin(), onScreen.end(), [&](char c) { return c > pick_; });
      pick_ = next == onScreen.end() ? onScreen.front() : *next;
    }
    int dir = 0;
    int held = in.held & (key::kLeft | key::kRight);
    if (in.Pressed(key::kLeft | key::kRight)) {
      dir = in.Pressed(key::kRight) ? 1 : -1;
      repeat_ = 0;
    } else if (held && ++repeat_ > 8 && repeat_ % 4 == 0) {
      dir = (held & key::kRight) ? 1 : -1;
    }
    if (dir) {
      int n = static_cast<int>(onScreen.size());
      int at = static_cast<int>(onScreen.find(pick_));
      pick_ = onScreen[static_cast<size_t>(((at + dir) % n + n) % n)];
      out.Sound("wheel");
    }
    if (in.Pressed(key::kFire1)) Shoot(pick_, ctx, out);
  }

  // The distinct letters below the top edge (all of them with a low edge), sorted.
  std::string LettersOnScreen(float above = kTopY - kLetterH + 4) const {
    std::string s;
    for (const auto& l : letters_)
      if (l.y > above && s.find(l.c) == std::string::npos) s += l.c;
    std::sort(s.begin(), s.end());
    return s;
  }

  void Burst(Context& ctx, const Letter& l, uint8_t colour, int n) {
    for (int i = 0; i < n && sparks_.size() < 200; ++i)
      sparks_.push_back({static_cast<float>(l.x + kLetterW / 2), l.y + kLetterH / 2.0f, (ctx.rng.Unit() - 0.5f) * 3,
                         (ctx.rng.Unit() - 0.6f) * 3, 10 + ctx.rng.Below(12), colour});
  }

  void StepEffects() {
    for (auto& z : zaps_) --z.frames;
    std::erase_if(zaps_, [](const Zap& z) { return z.frames <= 0; });
    for (auto& p : sparks_) p.x += p.vx, p.y += p.vy, p.vy += 0.1f, --p.life;
    std::erase_if(sparks_, [](const Spark& p) { return p.life <= 0; });
  }

  void DrawLetter(Canvas& c, const Letter& l, const Context& ctx) const {
    int y = static_cast<int>(l.y);
    // Closer to the ground, hotter the bubble: green, then yellow, then blinking red.
    int left = kGroundY - y - kLetterH;
    uint8_t body = left > 80 ? pal::kGreens + 14 : left > 40 ? pal::kYellows + 10 : pal::kReds + 6;
    if (left <= 20 && (ctx.frame / 4) % 2) body = pal::kReds + 2;
    bool picked = l.c == pick_;
    c.FillRect(l.x, y, kLetterW, kLetterH, body);
    c.Rect(l.x, y, kLetterW, kLetterH, picked ? pal::kWhite : pal::kGrey0 + 8);
    char s[2] = {l.c, 0};
    c.TextShadow(l.x + 2, y + 2, s, pal::kWhite, pal::kBlack, 2);
    if (picked) c.Rect(l.x - 2, y - 2, kLetterW + 4, kLetterH + 4, pal::kLightCyan);
  }

  void DrawWheel(Canvas& c) const {
    c.FillRect(kCannonX - 5, kCannonY - 2, 11, 5, pal::kLightCyan);
    c.FillRect(kCannonX - 1, kCannonY - 5, 3, 3, pal::kWhite);
    std::string onScreen = LettersOnScreen();
    size_t found = onScreen.find(pick_);
    if (found == std::string::npos) return;  // the picked letter was just zapped: the wheel turns next step
    int at = static_cast<int>(found);
    int n = static_cast<int>(onScreen.size());
    int y = kCannonY + 7;
    // The picked letter boxed under the cannon, its neighbours on the wheel either side.
    for (int k = 1; k <= 3; ++k) {
      if (k <= n / 2) {
        char next[2] = {onScreen[static_cast<size_t>((at + k) % n)], 0};
        c.Text(kCannonX + 8 + 12 * k, y, next, pal::kGrey0 + 6);
      }
      if (k <= (n - 1) / 2) {
        char prev[2] = {onScreen[static_cast<size_t>(((at - k) % n + n) % n)], 0};
        c.Text(kCannonX - 14 - 12 * k, y, prev, pal::kGrey0 + 6);
      }
    }
    char cur[2] = {pick_, 0};
    c.FillRect(kCannonX - 6, y - 2, 12, 11, pal::kYellows + 8);
    c.Text(kCannonX - 3, y, cur, pal::kWhite);
    c.Text(kCannonX - 14, y, "<", pal::kYellow);
    c.Text(kCannonX + 9, y, ">", pal::kYellow);
  }

  GameInfo info_{.name = "Zess",
                 .sku = "zess",
                 .controls = "LR1",
                 .schemePortrait = "lr1",
                 .schemeLandscape = "",
                 .landscapeZoom = 1,
                 .cheats = {},
                 .keywords = {"typing", "letters", "keyboard", "words"},
                 .lateReveal = 0,
                 .resolutions = {{160, 200}}};
  int w_ = 160, h_ = 200;
  std::vector<Letter> letters_;
  std::vector<Zap> zaps_;
  std::vector<Spark> sparks_;
  int spawned_ = 0, spawnClock_ = 0, banner_ = 0, crashFlash_ = 0, streak_ = 0, repeat_ = 0;
  char pick_ = 0;
};

}  // namespace

QB_REGISTER_GAME(Zess, 2);

}  // namespace qb::games
