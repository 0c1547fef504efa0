// ArcadeGame.cpp -- title pages, start, game over and initials entry shared by the arcade games.
#include "core/ArcadeGame.h"

#include <algorithm>
#include <cstdio>

#include "core/Font.h"

namespace qb::games {
namespace {

constexpr int kTitlePageFrames = 150;   // each title page shows for five seconds at 30 steps a second
constexpr int kGameOverFrames = 105;    // the game-over screen before initials or the title
constexpr int kGameOverDeaf = 30;       // ignore FIRE at first, so a held button does not skip it
constexpr int kInitialsTimeout = 900;   // initials are taken as they stand after 30 seconds
constexpr char kInitialChars[] = "ABCDEFGHIJKLMNOPQRSTUVWXYZ0123456789. ";
// With a controller the prompt leaves a gap (characters 5 to 8) where the shell draws the accept
// button's glyph; the glyph lasts one step, so it is asked for on every title step.
constexpr char kControllerPrompt[] = "PRESS    TO START";
// The title pages' layout: where each page's lines start, and their spacing.
constexpr int kHeadingGap = 14;   // from a page's heading to its first line
constexpr int kScoreSpacing = 11, kHowToSpacing = 10;
constexpr int kBestGap = 6;       // from the name to the best score under it

int IndexOfInitial(char c) {
  for (int i = 0; kInitialChars[i]; ++i)
    if (kInitialChars[i] == c) return i;
  return 0;
}

char StepInitial(char c, int by) {
  int n = static_cast<int>(sizeof kInitialChars) - 1;
  return kInitialChars[((IndexOfInitial(c) + by) % n + n) % n];
}

}  // namespace

void ArcadeGame::Reset(Context& ctx, Canvas& canvas) {
  phase_ = Phase::Title;
  phaseFrames_ = 0;
  playingKnown_ = false;
  canvasWidth_ = canvas.Width();
  canvasHeight_ = canvas.Height();
  score = wave = lives = roundFrames = 0;
  OnReset(ctx, canvas);
}

void ArcadeGame::Gain(Context&, Results&) { playingKnown_ = false; }

void ArcadeGame::Lose(Context&, Results& out) {
  // The shell left mid-round: the round is abandoned, no finish event, back to the title next time.
  phase_ = Phase::Title;
  phaseFrames_ = 0;
  out.Playing(false);
  reportedPlaying_ = false;
  playingKnown_ = true;
}

void ArcadeGame::Step(const Input& in, Context& ctx, Results& out) {
  ++phaseFrames_;
  switch (phase_) {
    case Phase::Title: StepTitle(in, ctx, out); break;
    case Phase::Playing:
      for (int code : in.cheats) OnCheat(code, ctx, out);
      ++roundFrames;
      PlayStep(in, ctx, out);
      break;
    case Phase::GameOver: StepGameOver(in, ctx, out); break;
    case Phase::EnterInitials: StepInitials(in, ctx, out); break;
  }
  if (phase_ != Phase::Playing) IdleStep(in, ctx, out);
  if (phase_ == Phase::Title && ctx.Controller() && StartPrompt(ctx) == kControllerPrompt) AcceptGlyph(out);
  bool playing = phase_ == Phase::Playing;
  if (!playingKnown_ || playing != reportedPlaying_) {
    out.Playing(playing);
    reportedPlaying_ = playing;
    playingKnown_ = true;
  }
}

// Either fire button starts: the shell's default keys put FIRE2 on Space, which the keyboard prompt names.
void ArcadeGame::StepTitle(const Input& in, Context& ctx, Results& out) {
  bool tap = StartsOnTouch() && in.touchBegan;
  if (in.Accept() || in.Pressed(key::kFire2) || tap) StartGame(ctx, out);
}

void ArcadeGame::StartGame(Context& ctx, Results& out) {
  phase_ = Phase::Playing;
  phaseFrames_ = 0;
  score = 0;
  wave = 1;
  lives = 3;
  roundFrames = 0;
  out.Event("startgame");
  out.Playing(true);
  reportedPlaying_ = true;
  playingKnown_ = true;
  NewGame(ctx, out);
}

void ArcadeGame::AddScore(int points) { score = std::clamp(score + points, 0, 99999999); }

void ArcadeGame::EndGame(Context&, Results& out) {
  if (phase_ != Phase::Playing) return;
  phase_ = Phase::GameOver;
  phaseFrames_ = 0;
  out.Playing(false);
  reportedPlaying_ = false;
  playingKnown_ = true;
  finishEvent_.assign("finishgame,sku=").append(Info().sku).append(",score=").append(std::to_string(score));
  finishEvent_.append(",wave=").append(std::to_string(wave)).append(FinishExtra());
  out.Event(finishEvent_);
  newPlace_ = table_.Insert(static_cast<uint32_t>(score), static_cast<uint16_t>(std::clamp(wave, 0, 65535)), initials_);
  cursor_ = 0;
}

void ArcadeGame::StepGameOver(const Input& in, Context&, Results& out) {
  bool skip = phaseFrames_ > kGameOverDeaf && (in.Accept() || in.Pressed(key::kFire2) || in.touchBegan);
  if (phaseFrames_ < kGameOverFrames && !skip) return;
  phaseFrames_ = 0;
  if (newPlace_ >= 0) {
    phase_ = Phase::EnterInitials;
    out.Sound("hiscore");
  } else {
    phase_ = Phase::Title;
  }
}

void ArcadeGame::StepInitials(const Input& in, Context&, Results& out) {
  auto finish = [&] {
    table_.SetInitials(newPlace_, initials_);
    phase_ = Phase::Title;
    phaseFrames_ = kTitlePageFrames;  // open on the score page, where the new entry shows
  };
  auto next = [&] {
    out.Sound("tick");
    if (++cursor_ >= 3) finish();
  };
  int dir = 0;
  int held = in.held & (key::kLeft | key::kRight | key::kUp | key::kDown);
  if (in.Pressed(key::kRight | key::kUp)) dir = 1, repeatFrames_ = 0;
  else if (in.Pressed(key::kLeft | key::kDown)) dir = -1, repeatFrames_ = 0;
  else if (held && ++repeatFrames_ > 8 && repeatFrames_ % 3 == 0) dir = (held & (key::kRight | key::kUp)) ? 1 : -1;
  if (in.touchBegan) {
    int third = in.touchX * 3 / std::max(1, canvasWidth_);
    if (third <= 0) dir = -1;
    else if (third >= 2) dir = 1;
    else next();
  }
  if (dir) initials_[static_cast<size_t>(cursor_)] = StepInitial(initials_[static_cast<size_t>(cursor_)], dir);
  // Keyboard presets put letters and digits on the hard keys ("d" is RIGHT, "1" FIRE1), and Space is FIRE2
  // on the default keys: such a key arrives as the key and as its character, its repeats as the character
  // while the key stays held, and counts once, as the key.
  bool keyHeld = in.Held(key::kLeft | key::kRight | key::kUp | key::kDown | key::kFire1 | key::kFire2);
  for (int code : in.typed) {
    if (phase_ != Phase::EnterInitials) break;
    if (code == intent::kReturn || code == intent::kAccept) next();
    else if ((code == 8 || code == intent::kCancel || code == intent::kBack) && cursor_ > 0) --cursor_;
    else if (keyHeld) continue;
    else if (code == ' ') next();  // Space typed without its key (a remapped board) takes the letter too
    else if (code >= 0 && code < 128 &&
             IsInitialChar(static_cast<char>(code >= 'a' && code <= 'z' ? code - 32 : code))) {
      initials_[static_cast<size_t>(cursor_)] = static_cast<char>(code >= 'a' && code <= 'z' ? code - 32 : code);
      next();
    }
  }
  // A touch stripe sets FIRE1 with every tap: that tap was handled as a touch above, not twice.
  if (phase_ == Phase::EnterInitials && in.Pressed(key::kFire1 | key::kFire2) && !in.touchBegan) next();
  if (phase_ == Phase::EnterInitials && phaseFrames_ > kInitialsTimeout) finish();
}

void ArcadeGame::AcceptGlyph(Results& out) const {
  // The prompt is centred, drawn at h - h / 6 and 7 rows high; the gap's centre is 9 pixels left of
  // the middle.
  out.Add("userintent:", std::to_string(canvasWidth_ / 2 - 9) + "," + std::to_string(canvasHeight_ - canvasHeight_ / 6 + 3) +
                             ",accept");
}

std::string_view ArcadeGame::StartPrompt(const Context& ctx) const {
  if (ctx.Controller()) return kControllerPrompt;
  // Off a round a touch layout shows only its OK and MENU buttons: OK is the fire button there.
  if (ctx.Touch()) return StartsOnTouch() ? "TAP TO START" : "PRESS OK TO START";
  if (ctx.Keyboard()) return "PRESS SPACE OR ENTER";
  return "PRESS FIRE TO START";
}

void ArcadeGame::DrawTitleBackdrop(Canvas& canvas, const Context&) { canvas.Clear(style.background); }

void ArcadeGame::Draw(Canvas& canvas, const Context& ctx) {
  canvasWidth_ = canvas.Width();
  canvasHeight_ = canvas.Height();
  switch (phase_) {
    case Phase::Title: DrawTitle(canvas, ctx); break;
    case Phase::Playing: DrawPlay(canvas, ctx); break;
    case Phase::GameOver: DrawGameOver(canvas, ctx); break;
    case Phase::EnterInitials: DrawInitials(canvas, ctx); break;
  }
  if (ctx.Debug()) {
    char line[64];
    std::snprintf(line, sizeof line, "F%d P%d S%d", ctx.frame, static_cast<int>(phase_), score);
    std::string text = line;
    std::string extra = DebugText();
    if (!extra.empty()) text += " " + extra;
    canvas.FillRect(0, canvas.Height() - 9, Canvas::TextWidth(text) + 2, 9, pal::kBlack);
    canvas.Text(1, canvas.Height() - 8, text, pal::kLightGreen);
  }
}

int ArcadeGame::TitlePage(const Context& ctx) const {
  if (phase_ != Phase::Title) return -1;
  int pages = ctx.ShowHowToPlay() ? 3 : 2;
  return (phaseFrames_ / kTitlePageFrames) % pages;
}

int ArcadeGame::NameScale() const { return Canvas::TextWidth(Info().name, 3) <= canvasWidth_ - 8 ? 3 : 2; }

ArcadeGame::Rows ArcadeGame::TitleTextRows(const Context& ctx) const {
  int h = canvasHeight_;
  switch (TitlePage(ctx)) {
    case 0: return {h / 4, h / 4 + kGlyphHeight * NameScale() + kBestGap + kGlyphHeight - 1};
    case 1: return {h / 8, h / 8 + kHeadingGap + (HighScoreTable::kEntries - 1) * kScoreSpacing + kGlyphHeight - 1};
    case 2: {
      howToPlay_.clear();
      HowToPlay(ctx, howToPlay_);
      int lines = static_cast<int>(howToPlay_.size());
      return {h / 10, h / 10 + (lines > 0 ? kHeadingGap + (lines - 1) * kHowToSpacing : 0) + kGlyphHeight - 1};
    }
    default: return {0, -1};
  }
}

void ArcadeGame::DrawTitle(Canvas& canvas, const Context& ctx) {
  DrawTitleBackdrop(canvas, ctx);
  int page = TitlePage(ctx);
  int h = canvas.Height();
  int top = TitleTextRows(ctx).top;
  if (page == 0) {
    int scale = NameScale();
    canvas.TextShadow(canvas.Width() / 2, top, Info().name, style.title, style.shadow, scale, Align::Centre);
    char best[32];
    std::snprintf(best, sizeof best, "HI %u", table_.Best());
    canvas.TextCentred(top + kGlyphHeight * scale + kBestGap, best, style.dim);
  } else if (page == 1) {
    canvas.TextShadow(canvas.Width() / 2, top, "HIGH SCORES", style.title, style.shadow, 1, Align::Centre);
    DrawScores(canvas, top + kHeadingGap);
  } else {
    canvas.TextShadow(canvas.Width() / 2, top, "HOW TO PLAY", style.title, style.shadow, 1, Align::Centre);
    int y = top + kHeadingGap;
    howToPlay_.clear();
    HowToPlay(ctx, howToPlay_);
    for (std::string_view line : howToPlay_) {
      canvas.TextCentred(y, line, style.text);
      y += kHowToSpacing;
    }
  }
  if ((phaseFrames_ / 15) % 2 == 0 || page != 0)
    canvas.TextShadow(canvas.Width() / 2, h - h / 6, StartPrompt(ctx), style.accent, style.shadow, 1, Align::Centre);
}

void ArcadeGame::DrawScores(Canvas& canvas, int top) const {
  for (int i = 0; i < HighScoreTable::kEntries; ++i) {
    const auto& e = table_.At(i);
    char line[40];
    std::snprintf(line, sizeof line, "%d %c%c%c %8u", i + 1, e.initials[0], e.initials[1], e.initials[2], e.score);
    uint8_t colour = i == newPlace_ && phase_ != Phase::Playing ? style.title : style.text;
    canvas.TextCentred(top + i * kScoreSpacing, line, colour);
  }
}

void ArcadeGame::DrawGameOver(Canvas& canvas, const Context& ctx) {
  DrawPlay(canvas, ctx);
  int w = canvas.Width(), h = canvas.Height();
  canvas.FillRect(w / 2 - 64, h / 2 - 24, 128, 48, style.shadow);
  canvas.Rect(w / 2 - 64, h / 2 - 24, 128, 48, style.dim);
  canvas.TextCentred(h / 2 - 16, "GAME OVER", style.title, 2);
  char line[40];
  std::snprintf(line, sizeof line, "SCORE %d", score);
  canvas.TextCentred(h / 2 + 6, line, style.text);
}

void ArcadeGame::DrawInitials(Canvas& canvas, const Context& ctx) {
  DrawTitleBackdrop(canvas, ctx);
  int w = canvas.Width(), h = canvas.Height();
  canvas.TextShadow(w / 2, h / 8, "NEW HIGH SCORE!", style.title, style.shadow, 1, Align::Centre);
  char line[40];
  std::snprintf(line, sizeof line, "%d", score);
  canvas.TextCentred(h / 8 + 12, line, style.text, 2);
  // A panel behind the letters keeps them readable over any game's title art.
  canvas.FillRect(w / 2 - 48, h / 2 - 14, 96, 36, style.shadow);
  canvas.Rect(w / 2 - 48, h / 2 - 14, 96, 36, style.dim);
  int x0 = w / 2 - 3 * 14 + 7 + 2;
  for (int i = 0; i < 3; ++i) {
    char c[2] = {initials_[static_cast<size_t>(i)], 0};
    int x = x0 + i * 28 - 7;
    uint8_t colour = i == cursor_ ? style.title : style.text;
    canvas.Text(x + 8, h / 2 - 8, c, colour, 3, Align::Centre);
    if (i == cursor_ && (phaseFrames_ / 8) % 2 == 0) canvas.FillRect(x, h / 2 + 16, 16, 2, style.accent);
  }
  canvas.TextCentred(h - h / 4, ctx.Touch() ? "TAP LEFT/RIGHT, MIDDLE=OK" : "LEFT/RIGHT, FIRE=OK", style.dim);
}

void ArcadeGame::DrawHud(Canvas& canvas, std::string_view wavePrefix) const {
  char text[32];
  std::snprintf(text, sizeof text, "%d", score);
  canvas.TextShadow(2, 2, text, style.text, style.shadow);
  std::snprintf(text, sizeof text, "HI %u", std::max<uint32_t>(table_.Best(), static_cast<uint32_t>(score)));
  canvas.TextShadow(canvas.Width() / 2, 2, text, style.dim, style.shadow, 1, Align::Centre);
  std::string hearts(static_cast<size_t>(std::clamp(lives, 0, 6)), '{');
  canvas.TextShadow(canvas.Width() - 2, 2, hearts, pal::kLightRed, style.shadow, 1, Align::Right);
  if (!wavePrefix.empty() && wave > 0) {
    std::string label = std::string(wavePrefix) + std::to_string(wave);
    canvas.TextShadow(canvas.Width() - 2, 11, label, style.accent, style.shadow, 1, Align::Right);
  }
}

void ArcadeGame::WriteData(ByteWriter& out) const {
  table_.Write(out);
  WriteExtra(out);
  out.Seal(dataTag_);
}

bool ArcadeGame::LoadData(std::span<const uint8_t> bytes) {
  auto payload = OpenBlock(dataTag_, bytes, HighScoreTable::kBytes + ExtraBytes());
  bool ok = false;
  if (payload) {
    ByteReader r(*payload);
    HighScoreTable read(freshBest_);
    ok = read.Read(r) && ReadExtra(r) && r.Ok() && r.AtEnd();
    if (ok) table_ = read;
  }
  if (!ok) {
    table_ = HighScoreTable(freshBest_);
    ResetExtra();
  }
  newPlace_ = -1;
  return ok;
}

}  // namespace qb::games
