// Qdx.h -- QDX, a dungeon crawl on an 80 x 25 character screen: go down level after level, fight
// what lives there, pick up gold, potions and scrolls. Turn-based; the world moves when you do.
// The round is drawn as text frames; the title and game-over pages are pixels in QDX's own palette.
#pragma once

#include <string>
#include <utility>
#include <vector>

#include "core/ArcadeGame.h"
#include "qdx/Dungeon.h"
#include "qdx/TextScreen.h"

namespace qb::games::qdx {

// The characters the on-screen keypad types while a round runs, up first and then clockwise:
// the digits of a number pad.
inline constexpr char kMotion8[] = "89632147";

enum class ItemKind : uint8_t { Gold, Potion, Scroll, Weapon, Armour };

struct Item {
  Point at;
  ItemKind kind;
  int value;  // gold: how much
};

struct Monster {
  Point at;
  int kind;
  int hp;
  int energy = 0;
  bool awake = false;
  bool noticed = false;  // the player has been told what it is
};

enum class Command { None, Move, Act, Explore, Stairs, Quaff, Read, Rest, Help, Travel };

class Qdx : public ArcadeGame {
 public:
  Qdx();
  const GameInfo& Info() const override { return info_; }
  void KeyLabels(Results& out) const override;
  void RenderColor(const Canvas& canvas, uint8_t* rgba, int span) const override;

 protected:
  void OnReset(Context& ctx, Canvas& canvas) override;
  void NewGame(Context& ctx, Results& out) override;
  void PlayStep(const Input& in, Context& ctx, Results& out) override;
  void DrawPlay(Canvas& canvas, const Context& ctx) override;
  void DrawTitleBackdrop(Canvas& canvas, const Context& ctx) override;
  void HowToPlay(const Context& ctx, std::vector<std::string_view>& lines) const override;
  std::string DebugText() const override;
  bool StartsOnTouch() const override { return true; }
  size_t ExtraBytes() const override { return 2; }
  void WriteExtra(ByteWriter& out) const override { out.U16(static_cast<unsigned>(deepest_)); }
  bool ReadExtra(ByteReader& in) override;
  void ResetExtra() override { deepest_ = 0; }

 private:
  // ---- Turns (qdx.cpp)
  void Gather(const Input& in, const Context& ctx, std::vector<std::pair<Command, int>>& commands);
  void Perform(Command c, int dir, Context& ctx, Results& out);
  bool MoveOrAttack(int dir, Context& ctx, Results& out);
  int DirToward(const Dungeon::DistanceMap& distance) const;
  bool Explore(Context& ctx, Results& out);
  bool TravelToStairs(Context& ctx, Results& out);
  bool Act(Context& ctx, Results& out);
  int TouchedCell(int x, int y) const;
  bool TravelTo(Point target, Context& ctx, Results& out);
  void Attack(Monster& m, Context& ctx, Results& out);
  void MonstersTurn(Context& ctx, Results& out);
  void EndTurn(Context& ctx, Results& out);
  void NoticeMonsters();
  void PickUp(Results& out);
  void NewLevel(Context& ctx);
  void Descend(Context& ctx, Results& out);
  void LoseLife(Context& ctx, Results& out);
  Monster* MonsterAt(Point p);
  int MaxHp() const { return 16 + 4 * (level_ - 1); }
  void Say(std::string text, uint8_t attr = Attr(ega::kGrey));

  // ---- The screen (QdxView.cpp)
  void Compose(TextScreen& s, const Context& ctx) const;
  void ComposeMap(TextScreen& s) const;
  void ComposeStatus(TextScreen& s, const Context& ctx) const;
  void ComposeHelp(TextScreen& s) const;

  GameInfo info_{.name = "QDX", .sku = "qdx", .controls = "LRUD21", .schemePortrait = "keypad+2",
                 .keywords = {"dungeon", "roguelike", "text"}, .resolutions = {{320, 256}}};

  Dungeon map_;
  Point player_;
  std::vector<Monster> monsters_;
  std::vector<Item> items_;
  std::vector<std::pair<Command, int>> commands_;  // this step's, gathered by PlayStep; kept for its capacity
  std::vector<std::pair<std::string, uint8_t>> messages_;
  int hp_ = 0, level_ = 1, xp_ = 0, weapon_ = 0, armour_ = 0, potions_ = 0, scrolls_ = 0, gold_ = 0;
  int turn_ = 0, kills_ = 0;
  int deathFrames_ = 0;  // the last life is lost: the screen holds before the game-over page
  int repeatFrames_ = 0;
  bool help_ = false;
  bool touchArmed_ = false;
  int canvasW_ = 320, canvasH_ = 256;
  int deepest_ = 0;  // lasting: the deepest level any game reached
  Canvas titleWall_;        // the title's unlit stone, drawn once
  // The stone as the torches light it, one per reach of their flicker (it has five), drawn with the wall.
  std::array<Canvas, 5> litWalls_;
};

}  // namespace qb::games::qdx
