// zess_test.cpp -- ZESS through the entry points: the title waits for Return (typed letters do not
// start it), typed characters zap falling letters, the wheel picks one with left/right and FIRE
// zaps it, and with a controller the title asks for the accept glyph by "userintent:".
#include <gtest/gtest.h>

#include <string>
#include <vector>

#include "games/GameNumber.h"
#include "games/Protocol.h"
#include "games/Script.h"

namespace qb::gametest {
namespace {

constexpr int kW = 160, kH = 200;
constexpr int kLeft = 8, kRight = 16, kFire1 = 64;

class ZessPlay : public ::testing::Test {
 protected:
  void Start(std::vector<std::string> params = KeyboardParams()) {
    ASSERT_TRUE(lib.Loaded());
    int game = GameNumberOf(lib, "zess");
    ASSERT_GE(game, 0);
    StartPlay(lib, game, params);
  }

  std::string Step(std::vector<int> typed = {}, int keys = 0) {
    ScriptLine line;
    line.typed = std::move(typed);
    line.keys = keys;
    return StepOnce(lib, line, true);
  }

  std::string Steps(int n) {
    std::string all;
    for (int i = 0; i < n; ++i) all += Step() + ";";
    return all;
  }

  // Starts a round with Return and waits until the first wave's letters are falling.
  void StartRound() {
    Start();
    ASSERT_NE(Step({13}).find("appevent:startgame"), std::string::npos);
    Steps(150);
  }

  Dozadud lib{true};
};

TEST_F(ZessPlay, TitleWaitsForReturnOrAcceptNotForLetters) {
  struct Case {
    std::vector<int> typed;
    bool starts;
  };
  const Case cases[] = {{{'a', 's', 'Q', ' '}, false}, {{13}, true}, {{900}, true}};
  for (const auto& c : cases) {
    SCOPED_TRACE(c.typed.front());
    Start();
    std::string before = Steps(5);
    std::string answer = Step(c.typed);
    answer += Steps(2);
    EXPECT_EQ(before.find("appevent:startgame"), std::string::npos);
    EXPECT_EQ(answer.find("appevent:startgame") != std::string::npos, c.starts);
    lib.Call1(LOSE, 0);
  }
}

TEST_F(ZessPlay, TypingAFallingLetterZapsItAndAnAbsentOneMisses) {
  StartRound();
  // Wave one falls from the home row only: "Q" is never there.
  EXPECT_NE(Step({'q'}).find("snd:miss"), std::string::npos);
  int zaps = 0, misses = 0;
  for (char c : std::string("asdfghjkl")) {
    std::string a = Step({c});
    zaps += a.find("snd:zap") != std::string::npos;
    misses += a.find("snd:miss") != std::string::npos;
  }
  EXPECT_GE(zaps, 1) << "some home-row letter should be falling after five seconds";
  EXPECT_EQ(zaps + misses, 9);
  // Capitals count the same as small letters.
  Steps(90);
  int capitalZaps = 0;
  for (char c : std::string("ASDFGHJKL")) capitalZaps += Step({c}).find("snd:zap") != std::string::npos;
  EXPECT_GE(capitalZaps, 1);
}

TEST_F(ZessPlay, ZappedLettersScoreAndMissedOnesCostLives) {
  // Two rounds: one zapping everything typed, one typing nothing; the finish events tell the scores.
  auto play = [&](bool type) {
    Start();
    Step({13});
    std::string all;
    for (int i = 0; i < 8000 && all.find("appevent:finishgame") == std::string::npos; ++i)
      all += Step(type && i < 600 && i % 10 == 0 ? std::vector<int>{'a', 's', 'd', 'f', 'g', 'h', 'j', 'k', 'l'}
                                                 : std::vector<int>{}) + ";";
    lib.Call1(LOSE, 0);
    return all;
  };
  std::string idle = play(false), typed = play(true);
  EXPECT_NE(idle.find("appevent:finishgame,sku=zess,score=0,"), std::string::npos) << "three landed letters end it";
  EXPECT_NE(idle.find("snd:crash"), std::string::npos);
  size_t at = typed.find("appevent:finishgame,sku=zess,score=");
  ASSERT_NE(at, std::string::npos);
  EXPECT_GT(std::atoi(typed.c_str() + at + 35), 100);
}

TEST_F(ZessPlay, WheelPicksAFallingLetterAndFireZapsIt) {
  StartRound();
  EXPECT_NE(Step({}, kRight).find("snd:wheel"), std::string::npos);
  Step();
  EXPECT_NE(Step({}, kLeft).find("snd:wheel"), std::string::npos);
  Step();
  EXPECT_NE(Step({}, kFire1).find("snd:zap"), std::string::npos) << "the wheel always holds a falling letter";
}

// The letters drifting behind the title land on the ground line and keep off the lines of text: below the
// ground nothing moves on any title page, and on the scores and how-to-play pages nothing moves in the
// middle, where their lines are.
TEST_F(ZessPlay, TitleLettersStayAboveTheGroundAndOffThePagesOfText) {
  Start();
  constexpr int kGroundY = 176, kPageSteps = 150, kTextLeft = 24, kTextRight = 136;
  auto area = [&](int x0, int x1, int y0, int y1) {
    std::string pixels;
    for (int y = y0; y < y1; ++y) pixels.append(reinterpret_cast<const char*>(lib.WorkBuffer()) + y * kW + x0, x1 - x0);
    return pixels;
  };
  Step();
  const std::string ground = area(0, kW, kGroundY + 1, kH);
  std::string text;
  int groundMoved = -1, textMoved = -1;
  for (int step = 2; step < 3 * kPageSteps; ++step) {
    Step();
    if (groundMoved < 0 && area(0, kW, kGroundY + 1, kH) != ground) groundMoved = step;
    if (step < kPageSteps) continue;  // the name page: letters drift behind the title
    std::string middle = area(kTextLeft, kTextRight, 0, kGroundY);
    if (step % kPageSteps == 0) text = middle;  // a page of text opens
    else if (textMoved < 0 && middle != text) textMoved = step;
  }
  EXPECT_EQ(groundMoved, -1) << "a letter fell below the ground at step " << groundMoved;
  EXPECT_EQ(textMoved, -1) << "a letter crossed the text at step " << textMoved;
}

TEST_F(ZessPlay, ControllerTitleAsksForTheAcceptGlyphEveryStep) {
  Start({"configure.tv=1", "configure.ctrlr=1", "configure.showhowtoplay=1"});
  for (int i = 0; i < 3; ++i) {
    std::string cmd;
    for (const auto& c : Split(Step(), ';'))
      if (c.rfind("userintent:", 0) == 0) cmd = c;
    ASSERT_FALSE(cmd.empty()) << "step " << i;
    auto parts = Split(cmd.substr(11), ',');
    ASSERT_EQ(parts.size(), 3u) << cmd;
    EXPECT_EQ(parts[2], "accept");
    ASSERT_TRUE(IsInt(parts[0]) && IsInt(parts[1])) << cmd;
    EXPECT_TRUE(std::stoi(parts[0]) >= 0 && std::stoi(parts[0]) < kW) << cmd;
    EXPECT_TRUE(std::stoi(parts[1]) >= 0 && std::stoi(parts[1]) < kH) << cmd;
  }
  // Without a controller there is no glyph to show, and none once the round is on.
  lib.Call1(LOSE, 0);
  Start();
  EXPECT_EQ(Steps(3).find("userintent:"), std::string::npos);
  Start({"configure.tv=1", "configure.ctrlr=1"});
  Step({900});
  EXPECT_EQ(Steps(3).find("userintent:"), std::string::npos);
}

}  // namespace
}  // namespace qb::gametest
