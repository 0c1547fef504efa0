// ArcadeGame.h -- the frame every arcade game of the library shares: title pages (name, high scores,
// how to play), start on FIRE1 / Return / accept (and a tap where touch is the control), the
// "playing:" and "appevent:" reports, game over, initials entry and the high-score data block.
// A game derives from it and writes only its round: NewGame, PlayStep, DrawPlay.
#pragma once

#include <string>
#include <string_view>
#include <vector>

#include "core/Game.h"

namespace qb::games {

struct ArcadeStyle {
  uint8_t background = pal::kBlack;
  uint8_t title = pal::kYellow;
  uint8_t text = pal::kWhite;
  uint8_t accent = pal::kLightCyan;
  uint8_t dim = pal::kLightGrey;
  uint8_t shadow = pal::kGrey0 + 13;
};

class ArcadeGame : public Game {
 public:
  enum class Phase { Title, Playing, GameOver, EnterInitials };

  // dataTag marks this game's data block (one letter per game); best is the top score of a fresh table.
  ArcadeGame(uint8_t dataTag, uint32_t freshBest) : table_(freshBest), freshBest_(freshBest), dataTag_(dataTag) {
    howToPlay_.reserve(kHowToPlayLines);
  }

  void Reset(Context& ctx, Canvas& canvas) final;
  void Step(const Input& in, Context& ctx, Results& out) final;
  void Draw(Canvas& canvas, const Context& ctx) final;
  void WriteData(ByteWriter& out) const final;
  bool LoadData(std::span<const uint8_t> bytes) final;
  void Gain(Context& ctx, Results& out) override;
  void Lose(Context& ctx, Results& out) override;

  Phase CurrentPhase() const { return phase_; }
  const HighScoreTable& Table() const { return table_; }

 protected:
  // ---- A game writes these.
  virtual void NewGame(Context& ctx, Results& out) = 0;                // reset score, lives, wave 1
  virtual void PlayStep(const Input& in, Context& ctx, Results& out) = 0;  // call EndGame when lost
  virtual void DrawPlay(Canvas& canvas, const Context& ctx) = 0;
  // The how-to-play page's lines, about 20 chars each, into lines (given empty; a buffer the frame reuses, so a
  // title page allocates nothing). The views must outlive the call: give literals.
  virtual void HowToPlay(const Context& ctx, std::vector<std::string_view>& lines) const = 0;
  // Behind the title pages (default: the style's background). Animate with ctx.frame.
  virtual void DrawTitleBackdrop(Canvas& canvas, const Context& ctx);
  virtual void OnCheat(int /*key*/, Context& /*ctx*/, Results& /*out*/) {}  // CHEATKEY codes while playing
  virtual bool StartsOnTouch() const { return false; }  // a tap on the title starts (touch is the control)
  virtual void OnReset(Context& /*ctx*/, Canvas& /*canvas*/) {}  // after the frame's own reset
  virtual std::string DebugText() const { return ""; }  // shown when "debug.enabled" is 1
  virtual std::string FinishExtra() const { return ""; }  // appended to the finish event, e.g. ",minreport=50"
  // Every step outside a round (title, game over, initials), after the frame's own handling: for
  // commands a game repeats there, such as controller glyph hints.
  virtual void IdleStep(const Input& /*in*/, Context& /*ctx*/, Results& /*out*/) {}
  // Lasting data beyond the high scores, exactly ExtraBytes() long.
  virtual size_t ExtraBytes() const { return 0; }
  virtual void WriteExtra(ByteWriter& /*out*/) const {}
  virtual bool ReadExtra(ByteReader& /*in*/) { return true; }  // false rejects the whole block
  virtual void ResetExtra() {}

  // ---- A game calls these.
  void AddScore(int points);
  // Ends the round: "playing:0", the finish event with score and wave, then the game-over screen.
  void EndGame(Context& ctx, Results& out);
  // Score, best and lives along the top edge (lives as hearts); under the lives the wave, when above 0, as
  // wavePrefix and its number: "W2", or "LEVEL 2" for a game whose banners say LEVEL; "" shows none.
  void DrawHud(Canvas& canvas, std::string_view wavePrefix = "W") const;
  // The start prompt for this device ("TAP TO START", "PRESS FIRE TO START" ...); a game may word its own.
  // With a controller it is "PRESS    TO START", and the frame asks for the accept glyph in its gap.
  virtual std::string_view StartPrompt(const Context& ctx) const;
  // The title page showing now: 0 the name, 1 the high scores, 2 how to play; -1 outside the title.
  // A backdrop can keep its art off the text pages.
  int TitlePage(const Context& ctx) const;
  // The first and last pixel rows of the showing title page's lines (on the name page the name and the
  // best score; not the start prompt), for a backdrop that sets a panel behind just them; {0, -1} off the title.
  struct Rows {
    int top, bottom;
  };
  Rows TitleTextRows(const Context& ctx) const;

  int score = 0;
  int wave = 0;
  int lives = 0;
  int roundFrames = 0;  // steps since the round began
  ArcadeStyle style;

 private:
  void StepTitle(const Input& in, Context& ctx, Results& out);
  void StepGameOver(const Input& in, Context& ctx, Results& out);
  void StepInitials(const Input& in, Context& ctx, Results& out);
  void StartGame(Context& ctx, Results& out);
  int NameScale() const;  // the name page's letters: 3 where the name fits, else 2
  void DrawTitle(Canvas& canvas, const Context& ctx);
  void DrawScores(Canvas& canvas, int top) const;
  void DrawGameOver(Canvas& canvas, const Context& ctx);
  void DrawInitials(Canvas& canvas, const Context& ctx);
  void AcceptGlyph(Results& out) const;

  Phase phase_ = Phase::Title;
  int phaseFrames_ = 0;
  bool reportedPlaying_ = false, playingKnown_ = false;
  HighScoreTable table_;
  uint32_t freshBest_;
  uint8_t dataTag_;
  int newPlace_ = -1;  // place in the table the last game took
  int cursor_ = 0;     // initials entry: the letter being chosen
  std::string initials_ = "AAA";
  std::string finishEvent_;  // the finish event's text, built in place so a game's end allocates once per run
  static constexpr size_t kHowToPlayLines = 16;  // room the page's lines get up front, more than any game has
  mutable std::vector<std::string_view> howToPlay_;  // the how-to-play page's lines, filled by each draw of it
  int repeatFrames_ = 0;
  int canvasWidth_ = 160, canvasHeight_ = 160;
};

}  // namespace qb::games
