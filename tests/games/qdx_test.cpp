// qdx_test.cpp -- QDX through the entry points: the round is text frames (header, then character and
// attribute cells) and the title pixels in QDX's own palette; the keypad's characters, the keys and
// typed letters move the player and run its commands; the colour render shows the same cells.
#include <gtest/gtest.h>

#include <cstdlib>
#include <cstring>
#include <sstream>
#include <string>

#include "games/Script.h"

namespace qb::gametest {
namespace {

constexpr int kW = 320, kH = 256;
constexpr char kHeader[] = "TextModeSurfaceAhead:";
constexpr char kMotion8[] = "89632147";  // up, then clockwise
constexpr int kStepX[8] = {0, 1, 1, 1, 0, -1, -1, -1}, kStepY[8] = {-1, -1, 0, 1, 1, 1, 0, -1};
constexpr int kMapTop = 1, kMapRows = 21;

// A copy of the text cells of the current work buffer, or nothing when it is not a text frame.
struct Cells {
  bool text = false;
  unsigned char bytes[4000] = {};

  explicit Cells(Dozadud& lib) {
    const unsigned char* f = lib.WorkBuffer();
    text = std::memcmp(f, kHeader, 21) == 0;
    if (text) std::memcpy(bytes, f + 22, sizeof bytes);
  }
  char At(int col, int row) const { return static_cast<char>(bytes[(row * 80 + col) * 2]); }
  int Attr(int col, int row) const { return bytes[(row * 80 + col) * 2 + 1]; }
  std::string Row(int row) const {
    std::string s;
    for (int c = 0; c < 80; ++c) s += At(c, row);
    return s;
  }
  // The player's cell on the map rows; {-1, -1} unless there is exactly one "@".
  std::pair<int, int> Player() const {
    std::pair<int, int> at{-1, -1};
    int found = 0;
    for (int r = kMapTop; r < kMapTop + kMapRows; ++r)
      for (int c = 0; c < 80; ++c)
        if (At(c, r) == '@') at = {c, r}, ++found;
    return found == 1 ? at : std::pair<int, int>{-1, -1};
  }
};

// Whether the answer holds exactly this command.
bool HasCommand(const std::string& answer, const std::string& command) {
  std::stringstream ss(answer);
  std::string cmd;
  while (std::getline(ss, cmd, ';'))
    if (cmd == command) return true;
  return false;
}

int GameNumber(Dozadud& lib, const std::string& sku) {
  for (int i = 0, n = lib.GameCount(); i < n; ++i) {
    lib.Call1(SETGAMENO, i);
    if (lib.Call1(GETAPPNAME, 0).find("sku:" + sku + ";") != std::string::npos) return i;
  }
  return -1;
}

class Qdx : public ::testing::Test {
 protected:
  void SetUp() override {
    ASSERT_TRUE(lib.Loaded());
    int game = GameNumber(lib, "qdx");
    ASSERT_GE(game, 0);
    StartPlay(lib, game, KeyboardParams());
  }

  std::string Step(int keys = 0, std::vector<int> typed = {}) {
    ScriptLine line;
    line.keys = keys;
    line.typed = std::move(typed);
    std::string a = StepOnce(lib, line, true);
    answers += a + ";";
    return a;
  }
  void Start() {
    Step();
    Step(0, {13});
    Step();
  }

  Dozadud lib{true};
  std::string answers;
};

TEST_F(Qdx, TitleIsAPixelFrameInItsOwnPalette) {
  std::string first = Step();
  EXPECT_FALSE(Cells(lib).text);
  size_t at = first.find("setpalette:");
  ASSERT_NE(at, std::string::npos);
  std::string colours = first.substr(at + 11, first.find(';', at) - at - 11);
  ASSERT_EQ(colours.size(), 1536u);
  // Text colour 1 is the text mode's blue (0, 0, 0.6), not the default table's 0000AA.
  EXPECT_EQ(colours.substr(6, 6), "000099");
  EXPECT_EQ(Step().find("playing:1"), std::string::npos);
}

TEST_F(Qdx, RoundIsTextCellsWithMapMessagesAndStatus) {
  Start();
  EXPECT_NE(answers.find("appevent:startgame"), std::string::npos);
  EXPECT_NE(answers.find("playing:1"), std::string::npos);
  Cells cells(lib);
  ASSERT_TRUE(cells.text);
  EXPECT_NE(cells.Player().first, -1) << "exactly one player on the map";
  EXPECT_NE(cells.Row(0).find("stairs"), std::string::npos) << cells.Row(0);
  EXPECT_EQ(cells.Row(22).rfind(" QDX  Depth 1", 0), 0u) << cells.Row(22);
  for (int c = 0; c < 80; ++c) EXPECT_EQ(cells.Attr(c, 22) >> 4, 1) << "the bar is blue at column " << c;
  EXPECT_EQ(cells.Row(23).rfind(" HP 16/16", 0), 0u) << cells.Row(23);
  // The frame after the cells is left clear: only the first 4022 bytes carry the screen.
  const unsigned char* f = lib.WorkBuffer();
  EXPECT_EQ(f[21], 0);
  for (int i = 4022; i < kW * kH; i += 97) ASSERT_EQ(f[i], 0) << i;
}

TEST_F(Qdx, KeypadCharactersAreAskedForOnlyDuringARound) {
  EXPECT_TRUE(HasCommand(lib.Call2(SET_CONTROLS, ""), "motion8:"));
  Start();
  EXPECT_TRUE(HasCommand(answers, std::string("motion8:") + kMotion8));
  std::string labels = lib.Call2(SET_CONTROLS, "");
  EXPECT_TRUE(HasCommand(labels, std::string("motion8:") + kMotion8)) << labels;
  EXPECT_NE(labels.find("keylabel:5,act"), std::string::npos) << labels;
}

// Every way of asking for a step moves the player one cell that way onto open floor.
TEST_F(Qdx, KeypadDigitsLettersAndKeysMoveThePlayer) {
  Start();
  static const char kLetters[] = "kulnjbhy";
  static const int kKeys[8] = {2, 2 | 16, 16, 16 | 4, 4, 4 | 8, 8, 8 | 2};
  int moves = 0;
  for (int how = 0; how < 3; ++how)
    for (int d = 0; d < 8; ++d) {
      SCOPED_TRACE("way " + std::to_string(how) + " direction " + std::to_string(d));
      Cells before(lib);
      auto [x, y] = before.Player();
      ASSERT_NE(x, -1);
      char target = before.At(x + kStepX[d], y + kStepY[d]);
      if (target != '.') continue;  // a wall, door or item that way: try the next direction
      if (how == 0) Step(0, {kMotion8[d]});
      if (how == 1) Step(0, {kLetters[d]});
      if (how == 2) Step(kKeys[d]), Step();
      ++moves;
      auto moved = Cells(lib).Player();
      EXPECT_EQ(moved.first, x + kStepX[d]);
      EXPECT_EQ(moved.second, y + kStepY[d]);
    }
  EXPECT_GE(moves, 12) << "too few open cells around the start to try the directions";
}

// The a/d/w/s and j/k/i/m keyboard presets put letters on the arrow keys, so a press arrives as the
// key and as its letter ("j" is also a move down, "s" a rest): it must be one move, the key's.
TEST_F(Qdx, AnArrowKeyThatAlsoTypesALetterMovesOnce) {
  Start();
  struct Case {
    int keys;
    char letter;
    int dir;
  };
  const Case cases[] = {{8, 'j', 6}, {16, 'k', 2}, {4, 's', 4}, {2, 'w', 0}, {8, 'h', 6}};
  auto turn = [&] {
    std::string bar = Cells(lib).Row(22);
    return std::atoi(bar.c_str() + bar.find("Turn ") + 5);
  };
  int tried = 0;
  for (int round = 0; round < 4; ++round)
    for (const auto& c : cases) {
      SCOPED_TRACE(std::string(1, c.letter));
      Cells before(lib);
      auto [x, y] = before.Player();
      ASSERT_NE(x, -1);
      if (before.At(x + kStepX[c.dir], y + kStepY[c.dir]) != '.') continue;
      int t = turn();
      Step(c.keys, {c.letter});
      Step();
      ++tried;
      auto moved = Cells(lib).Player();
      EXPECT_EQ(moved.first, x + kStepX[c.dir]);
      EXPECT_EQ(moved.second, y + kStepY[c.dir]);
      EXPECT_EQ(turn(), t + 1);
    }
  EXPECT_GE(tried, 4) << "too few open cells to try the keys";
}

TEST_F(Qdx, TypedCommandsAnswerOnTheMessageLine) {
  Start();
  struct Case {
    int code;
    const char* message;
  };
  const Case cases[] = {{'q', "You are not hurt."}, {'r', "You have no scrolls."}, {'5', "You rest a moment."},
                        {'s', "You rest a moment."}};
  for (const auto& c : cases) {
    Step(0, {c.code});
    EXPECT_EQ(Cells(lib).Row(0).rfind(c.message, 0), 0u) << static_cast<char>(c.code) << ": " << Cells(lib).Row(0);
  }
  EXPECT_NE(Cells(lib).Row(22).find("Turn 2 "), std::string::npos) << "the two rests took a turn each";
  Step(0, {'?'});
  bool help = false;
  for (int r = 0; r < 25; ++r) help = help || Cells(lib).Row(r).find("HOW TO PLAY QDX") != std::string::npos;
  EXPECT_TRUE(help);
  Step(0, {'x'});  // closes the help without spending a turn
  for (int r = 0; r < 25; ++r) EXPECT_EQ(Cells(lib).Row(r).find("HOW TO PLAY QDX"), std::string::npos);
  EXPECT_NE(Cells(lib).Row(22).find("Turn 2 "), std::string::npos);
  auto at = Cells(lib).Player();
  Step(0, {'x'});
  EXPECT_NE(Cells(lib).Player(), at) << "explore walks somewhere";
}

// Escape never reaches the game (the shell pauses on it), so the help names the keys that close it, and
// each of them does, without spending a turn.
TEST_F(Qdx, HelpNamesTheKeysThatCloseItAndTheyDo) {
  auto helpRows = [&] {
    int rows = 0;
    for (int r = 0; r < 25; ++r) rows += Cells(lib).Row(r).find("HOW TO PLAY QDX") != std::string::npos;
    return rows;
  };
  Start();
  for (int code : {int{'?'}, 13}) {
    SCOPED_TRACE(code);
    Step(0, {'?'});
    ASSERT_EQ(helpRows(), 1);
    bool named = false;
    for (int r = 0; r < 25; ++r)
      named = named || Cells(lib).Row(r).find("? or Enter: back to the dungeon") != std::string::npos;
    EXPECT_TRUE(named);
    Step(0, {code});
    EXPECT_EQ(helpRows(), 0);
    EXPECT_NE(Cells(lib).Row(22).find("Turn 0 "), std::string::npos) << Cells(lib).Row(22);
  }
}

// The bottom line fits the device: commands for a keyboard, the buttons on touch, facts when debugging.
TEST(QdxHints, BottomLineFollowsTheConfiguration) {
  struct Case {
    const char* param;
    const char* starts;
  };
  const Case cases[] = {{"configure.keyboard=1", " arrows/1-9/hjkl move"}, {"configure.touch=1", " tap: walk there"},
                        {"debug.enabled=1", " debug: frame "}};
  for (const auto& c : cases) {
    Dozadud lib(true);
    ASSERT_TRUE(lib.Loaded());
    StartPlay(lib, GameNumber(lib, "qdx"), {c.param});
    ScriptLine none, enter;
    enter.typed = {13};
    StepOnce(lib, none, true);
    StepOnce(lib, enter, true);
    EXPECT_EQ(Cells(lib).Row(24).rfind(c.starts, 0), 0u) << c.param << ": " << Cells(lib).Row(24);
  }
}

// A controller button arrives as its FIRE bit and as an intent in the same step: one turn, not two.
TEST_F(Qdx, OnePressIsOneTurnWhenItArrivesTwice) {
  Start();
  struct Case {
    int keys;
    int code;
    const char* turn;
  };
  const Case cases[] = {{64, 911, "Turn 1 "}, {0, 0, "Turn 1 "}, {64, 13, "Turn 2 "}, {0, ' ', "Turn 2 "}};
  for (const auto& c : cases) {
    Step(c.keys, c.code ? std::vector<int>{c.code} : std::vector<int>{});
    Step();  // release
    EXPECT_NE(Cells(lib).Row(22).find(c.turn), std::string::npos) << c.keys << "+" << c.code << ": " << Cells(lib).Row(22);
  }
}

// The shell lays the 80 x 25 cells over the picture's width, a 4 : 3 area centred on its height.
int TouchAt(int col, int row) {
  return col * 4 + 2 + 1000 * (8 + row * 240 / 25 + 5);
}

TEST_F(Qdx, ATapStartsAndAFingerOnTheMapWalksThere) {
  Step();
  ScriptLine tap;
  tap.touch = TouchAt(40, 12);
  StepOnce(lib, tap, true);
  Step();  // lifted
  Cells start(lib);
  ASSERT_TRUE(start.text) << "a tap on the title starts the round";
  auto [x, y] = start.Player();
  ASSERT_NE(x, -1);
  // The farthest open floor of the start room along the player's row.
  int goal = x;
  for (int c = x + 1; start.At(c, y) == '.'; ++c) goal = c;
  for (int c = x - 1; goal == x && start.At(c, y) == '.'; --c) goal = c;
  ASSERT_GE(std::abs(goal - x), 2) << start.Row(y);
  ScriptLine hold;
  hold.touch = TouchAt(goal, y);
  for (int i = 0; i < 60; ++i) StepOnce(lib, hold, i == 0);
  EXPECT_EQ(Cells(lib).Player(), std::make_pair(goal, y));
}

TEST_F(Qdx, ColourRenderDrawsTheCellsInTextColours) {
  Start();
  std::vector<uint32_t> pixels(512 * 512, 0);
  lib.Render(pixels, 512);
  auto rgb = [&](int x, int y) { return pixels[static_cast<size_t>(y * 512 + x)] & 0xFFFFFFu; };
  // Cells are 4 x 10 pixels from row 3; the status bar (row 22) is text blue, 0, 0, 0.6.
  EXPECT_EQ(rgb(318, 3 + 22 * 10 + 9), 0x990000u);  // RGBA bytes read back little-endian: r is the low byte
  auto [x, y] = Cells(lib).Player();
  ASSERT_NE(x, -1);
  bool white = false;  // the player at full health is a white "@"
  for (int py = 0; py < 10; ++py)
    for (int px = 0; px < 4; ++px) white = white || rgb(x * 4 + px, 3 + y * 10 + py) == 0xFFFFFFu;
  EXPECT_TRUE(white);
  EXPECT_EQ(pixels[static_cast<size_t>(kH * 512 + 5)], 0u) << "nothing below the frame";
}

TEST_F(Qdx, GameOverPageIsPixelsAndKeypadCharactersAreDropped) {
  Start();
  ScriptLine hold;
  hold.keys = 64;
  std::string last;
  for (int i = 0; i < 30000 && last.find("appevent:finishgame") == std::string::npos; ++i)
    last = StepOnce(lib, hold, i == 0);
  ASSERT_NE(last.find("appevent:finishgame,sku=qdx,score="), std::string::npos);
  EXPECT_NE(last.find("playing:0"), std::string::npos);
  EXPECT_TRUE(HasCommand(last, "motion8:"));
  EXPECT_FALSE(Cells(lib).text) << "no text frame once the round is over";
  EXPECT_TRUE(HasCommand(lib.Call2(SET_CONTROLS, ""), "motion8:"));
}

}  // namespace
}  // namespace qb::gametest
