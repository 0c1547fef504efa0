// AttractModeTest.cpp -- the menu's demo against the scripted library: the call order of a game change, the
// step rate at 60 and 20 frames a second, the input rules by SKU, and the LOSE when the menu closes.
#include "play/AttractMode.h"

#include <gtest/gtest.h>

#include <algorithm>
#include <memory>
#include <tuple>
#include <string>
#include <vector>

#include "bridge/dispatcher1.h"
#include "platform/scene/SceneManager.h"
#include "platform/scene/SceneObject.h"
#include "play/STATE.h"
#include "support/FakeGameLibrary.h"
#include "support/Harness.h"

namespace qb {
namespace {

using testing::FakeGameLibrary;
using testing::Harness;
using testing::HarnessOptions;

// Runs the demo inside a real scene, frame by frame, and judges it by the calls the scripted
// library recorded. Boot builds the engine, the fake and the game list and loads the menu; a test
// then scripts answers, steps frames and reads opcodes or arguments back. Tests clear the recorded
// calls once the start-up is past, so that counts cover only the stretch they measure. The engine
// has to go before the fake, both between two Boots and at the end, because ending the scene still
// calls the library.
class AttractModeTest : public ::testing::Test {
 protected:
  // A scene holding only the demo, over the scripted library and games with these SKUs (numbers 10, 11, ...).
  void Boot(const std::vector<std::string>& skus, HarnessOptions options = {}) {
    harness.reset();
    fake.reset();
    harness = std::make_unique<Harness>(options);
    fake = std::make_unique<FakeGameLibrary>();
    dispatcher1::GameList games;
    for (size_t i = 0; i < skus.size(); ++i) {
      // With alpha and bravo the numbers are 10 and 11, so a SETGAMENO argument tells which game
      // was addressed.
      auto game = std::make_shared<Zelk2DGame>(10 + static_cast<int>(i));
      game->appname = game->appsku = skus[i];
      game->resolutions = {{160, 200}};
      games.push_back(game);
    }
    dispatcher1::UseGamesForTests(games);
    if (!games.empty()) dispatcher1::set_currentgameindex(0);
    platform::SceneRegistry::Register("menu", [] { AttractMode::Create(); });
    platform::SceneRegistry::Register("elsewhere", [] {});
    harness->LoadScene("menu");
  }
  std::vector<int> Ops() const {
    std::vector<int> ops;
    // Both entry points go into one list in call order, which is what lets a test check how their
    // opcodes interleave; calls of another kind are left out.
    for (const auto& c : fake->Calls())
      if (c.entry == FakeGameLibrary::Entry::Entrypoint1 || c.entry == FakeGameLibrary::Entry::Entrypoint2)
        ops.push_back(c.opcode);
    return ops;
  }
  // The HARDKEYS argument of each of the next steps.
  std::vector<int> KeysOfSteps(int steps) {
    // Counts demo steps, not frames: a frame without a demo step adds no HARDKEYS call, so the
    // loop runs on until enough have arrived. It ends only if the demo is stepping.
    fake->ClearCalls();
    while (fake->CountOf(D1OP1::HARDKEYS) < steps) harness->Step(1);
    return fake->IntArgsOf(D1OP1::HARDKEYS);
  }
  void TearDown() override {
    harness.reset();
    fake.reset();
  }
  std::unique_ptr<Harness> harness;
  std::unique_ptr<FakeGameLibrary> fake;
};

TEST_F(AttractModeTest, MovingToAnotherGameEndsTheOldOneAndStartsTheNewOneFromScratchBeforeItsStep) {
  Boot({"alpha", "bravo"});
  // Gets alpha under way first, so that the recorded list begins with the switch and not with
  // alpha's own start.
  harness->Step(4);
  fake->ClearCalls();
  dispatcher1::set_currentgameindex(1);
  harness->Step(1);
  using O1 = D1OP1;
  // The first SETGAMENO selects the old game (10) so that LOSE reaches it; the second selects the
  // new one (11) for all that follows.
  std::vector<int> expected = {int(O1::SETGAMENO), int(O1::LOSE),  int(O1::SETGAMENO), int(O1::SETRESOLUTION),
                               int(O1::RESET),     int(O1::GAIN),  int(O1::TOUCHINFO)};
  for (int i = 0; i < 8; ++i) expected.push_back(int(D1OP2::SET_PARAM));
  std::vector<int> ops = Ops();
  // The size is checked first, since resize would pad a short list with zeros; calls after the
  // expected ones are not compared.
  ASSERT_GE(ops.size(), expected.size());
  ops.resize(expected.size());
  EXPECT_EQ(ops, expected);
  EXPECT_EQ(fake->IntArgsOf(O1::SETGAMENO), (std::vector<int>{10, 11}));
  EXPECT_EQ(fake->IntArgsOf(O1::RESET), std::vector<int>{1});
  EXPECT_EQ(fake->IntArgsOf(O1::TOUCHINFO), std::vector<int>{-1});
  EXPECT_EQ(fake->CountOf(O1::WRITE1DATA), 0) << "the demo never gets the player's data block";
  EXPECT_EQ(fake->CountOf(O1::ONEFRAME), 0) << "the first step comes a demo step later";
}

// The demo steps at 30 a second however fast the frames come, but never more than once a frame.
TEST_F(AttractModeTest, StepsEverySecondFrameAtSixtyAndEveryFrameAtTwenty) {
  // Both cases last one second: 60 frames of 1/60 give 30 steps, while 20 frames of 1/20 give 20,
  // as a slow frame does not catch up with a second step.
  for (auto [dt, frames, steps] : {std::tuple{1.0f / 60, 60, 30}, std::tuple{1.0f / 20, 20, 20}}) {
    SCOPED_TRACE(frames);
    Boot({"alpha"}, {.fixedDt = dt});
    harness->Step(1);
    fake->ClearCalls();
    harness->Step(frames);
    EXPECT_EQ(fake->CountOf(D1OP1::ONEFRAME), steps);
  }
}

TEST_F(AttractModeTest, OffARoundEveryTitleSeesAFullPressOnOneStepInSixteenAndZessAReturn) {
  for (const char* sku : {"alpha", "zess"}) {
    SCOPED_TRACE(sku);
    Boot({sku});
    fake->Answer(D1OP1::ONEFRAME, "playing:0");
    const std::vector<int> keys = KeysOfSteps(64);
    int presses = 0;
    for (size_t i = 0; i < keys.size(); ++i) {
      // 255 is every one of the eight low key bits at once, the full press.
      if (keys[i] != 255) continue;
      ++presses;
      if (i + 1 < keys.size()) {
        EXPECT_EQ(keys[i + 1], 0) << "released on the next step";
      }
    }
    // One press in sixteen steps makes 64 / 16 = 4, and with the first at index 10 the others fall
    // at 26, 42 and 58.
    EXPECT_EQ(presses, 4);
    EXPECT_EQ(keys[10], 255) << "the eleventh step";
    EXPECT_EQ(fake->CountOf(D1OP1::UNICODE), std::string(sku) == "zess" ? 64 : 0);
  }
}

// Glim's demo: a direction held for at most 16 steps, a shot that replaces it, never two shots in a row.
TEST_F(AttractModeTest, GlimMovesAndShootsLikeAPlayer) {
  Boot({"glim"});
  fake->Answer(D1OP1::ONEFRAME, "playing:1");
  harness->Step(2);
  const std::vector<int> keys = KeysOfSteps(3000);
  int run = 0, longest = 0, shots = 0, moves = 0;
  for (size_t i = 0; i < keys.size(); ++i) {
    const int k = keys[i];
    // Whole values are compared, so two keys held together would fail as well.
    EXPECT_TRUE(k == 0 || k == HARDKEY::LEFT || k == HARDKEY::RIGHT || k == HARDKEY::FIRE1) << k;
    if (k == HARDKEY::FIRE1) {
      ++shots;
      if (i > 0) {
        EXPECT_NE(keys[i - 1], HARDKEY::FIRE1) << "at step " << i;
      }
    }
    // Counts equal directions in a row: LEFT, LEFT, LEFT gives 1, 2, 3, and a change, a shot or a
    // pause starts again at 1.
    run = (k == HARDKEY::LEFT || k == HARDKEY::RIGHT) && i > 0 && keys[i - 1] == k ? run + 1 : 1;
    if (k == HARDKEY::LEFT || k == HARDKEY::RIGHT) {
      longest = std::max(longest, run);
      moves += i == 0 || keys[i - 1] != k;
    }
  }
  EXPECT_LE(longest, 16);
  EXPECT_GT(shots, 20);
  EXPECT_GT(moves, 50);
}

TEST_F(AttractModeTest, OtherGamesGetButtonNoiseAndTouchesOnTheirPicture) {
  Boot({"pondrel"});
  fake->Answer(D1OP1::ONEFRAME, "playing:1");
  harness->Step(2);
  fake->ClearCalls();
  while (fake->CountOf(D1OP1::ONEFRAME) < 600) harness->Step(1);
  int touches = 0;
  for (int arg : fake->IntArgsOf(D1OP1::TOUCHINFO)) {
    // A negative argument, such as the -1 sent at a game's start, carries no position.
    if (arg < 0) continue;
    ++touches;
    // The argument packs the row times 1000 plus the column: 120045 is column 45 of row 120. The
    // row may equal the height of 200, but the column stays below 160.
    EXPECT_LT(arg % 1000, 160);
    EXPECT_LE(arg / 1000, 200);
  }
  EXPECT_GT(touches, 100) << "about a third of the steps";
  EXPECT_LT(touches, 300);
  // Starting from -1 makes the first key value count as a change too.
  int changes = 0, previous = -1;
  for (int k : fake->IntArgsOf(D1OP1::HARDKEYS)) {
    changes += k != previous;
    previous = k;
  }
  EXPECT_GT(changes, 10);
}

TEST_F(AttractModeTest, ClosingTheMenuLosesTheGameWithItsAnswerCarriedOut) {
  Boot({"alpha"});
  harness->Step(4);
  EXPECT_TRUE(AttractMode::IsRunning());
  fake->Answer(D1OP1::LOSE, "playing:0");
  // Set by hand, because a flag that was already false would prove nothing about the answer to
  // LOSE.
  STATE::playing = true;
  fake->ClearCalls();
  harness->LoadScene("elsewhere");
  EXPECT_EQ(fake->CountOf(D1OP1::LOSE), 1);
  EXPECT_FALSE(STATE::playing) << "the answer was processed";
  EXPECT_FALSE(AttractMode::IsRunning());
}

TEST_F(AttractModeTest, WithNoGameTheDemoShowsNothingAndCallsNothing) {
  Boot({});
  harness->Step(10);
  // The calls were not cleared after Boot, so this covers the scene's start as well as the ten
  // frames.
  EXPECT_EQ(fake->Calls().size(), 0u);
  EXPECT_EQ(platform::FindObjectOfType<AttractMode>()->ps, nullptr);
}

}  // namespace
}  // namespace qb
