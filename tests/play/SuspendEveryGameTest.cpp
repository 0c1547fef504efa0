// SuspendEveryGameTest.cpp -- every suspendable game of the real library, a round played from scripted keys, left
// mid-round and entered again: the first picture after re-entry is the one it was left at, and played on with the
// same keys the round comes to what the same round played without a break comes to (same pictures, score, frames).
#include <gtest/gtest.h>

#include <cmath>
#include <cstdlib>
#include <memory>
#include <set>
#include <vector>

#include "bridge/KeptRound.h"
#include "bridge/ProductConfiguration.h"
#include "bridge/RunJournal.h"
#include "bridge/dispatcher1.h"
#include "platform/input/KeyCode.h"
#include "platform/io/DataFolder.h"
#include "platform/io/NativeLibrary.h"
#include "platform/scene/SceneManager.h"
#include "play/STATE.h"
#include "play/test1.h"
#include "support/Harness.h"
#include "support/HarnessInput.h"

namespace qb {
namespace {

using platform::KeyCode;

constexpr int kWidth = 320, kHeight = 240;
constexpr int kLeaveAt = 150;     // frames of play before leaving, a step each
constexpr int kPlayOn = 150;      // frames played on afterwards
constexpr int kStepsASecond = 10;  // the harness's frame time is 0.1 s: one game step a frame at every game's rate

const dispatcher1::GameList& AllGames() {
  ProductConfiguration::EnableAllApps = true;
  return dispatcher1::AllEnabledGames();
}

std::vector<std::string> SuspendableSkus() {
  testing::Harness h;
  if (!platform::NativeLibrary::LoadFrom(QB_DOZADUD_PATH)) return {};
  std::vector<std::string> skus;
  for (size_t i = 0; i < AllGames().size(); ++i) {
    dispatcher1::set_currentgameindex(static_cast<int>(i));
    if (dispatcher1::IsSuspendable()) skus.push_back(dispatcher1::currentgamesku());
  }
  return skus;
}

// One run of the game on its own engine and data folder, its keys a function of the frame of play.
class Session {
 public:
  explicit Session(const std::string& sku, testing::HarnessOptions options = {.width = kWidth, .height = kHeight})
      : h(std::make_unique<testing::Harness>((options.fixedDt = 0.1f, options))) {
    loaded = platform::NativeLibrary::LoadFrom(QB_DOZADUD_PATH);
    const auto& games = AllGames();
    for (size_t i = 0; i < games.size(); ++i)
      if (games[i]->appsku == sku) dispatcher1::set_currentgameindex(static_cast<int>(i));
    platform::SceneRegistry::Register(test1::kSceneName, test1::BuildScene);
    platform::SceneRegistry::Register("elsewhere", [] {});
    h->LoadScene(test1::kSceneName);
    h->Step(5);
    // Every title starts on Return (typed) or the fire key.
    testing::KeyDown(*h, int(KeyCode::Return));
    testing::TypeText(*h, "\r");
    testing::KeyDown(*h, int(KeyCode::LeftControl));
    h->Step(2);
    testing::KeyUp(*h, int(KeyCode::Return));
    testing::KeyUp(*h, int(KeyCode::LeftControl));
    h->Step(5);
  }

  // Plays frames [from, to) of the script: the held keys change every six frames, as a player's hands go.
  void Play(int from, int to) {
    static constexpr KeyCode kKeys[] = {KeyCode::LeftArrow, KeyCode::RightArrow, KeyCode::UpArrow,
                                        KeyCode::DownArrow, KeyCode::LeftControl, KeyCode::Space};
    for (int frame = from; frame < to; ++frame) {
      const uint32_t draw = (static_cast<uint32_t>(frame / 6) * 2654435761u) >> 13;
      for (size_t k = 0; k < std::size(kKeys); ++k) {
        const bool want = (draw >> k) & 1 && !(k == 0 && (draw & 2));  // never left and right together
        const int code = int(kKeys[k]);
        if (want && !held.contains(code)) testing::KeyDown(*h, code), held.insert(code);
        if (!want && held.contains(code)) testing::KeyUp(*h, code), held.erase(code);
      }
      h->Step(1);
    }
  }

  std::vector<platform::Color32> Picture() const {
    std::vector<platform::Color32> pixels;
    for (int y = 0; y < kHeight; ++y)
      for (int x = 0; x < kWidth; ++x) pixels.push_back(h->PixelAt(x, y));
    return pixels;
  }

  // What the journal of this session so far replays to.
  RunOutcome Outcome() const {
    std::string error;
    const auto journal = RunJournal::ParsePlayable(RunJournal::Encoded(), {}, error);
    EXPECT_TRUE(journal) << error;
    return journal ? RunJournal::Replay(*journal) : RunOutcome{};
  }

  std::unique_ptr<testing::Harness> h;
  std::set<int> held;
  bool loaded = false;
};

// The game steps a journal holds, counted without replaying it.
int Steps(const RunJournal::Parsed& journal) {
  int steps = 0;
  for (const RunJournal::Step& step : journal.steps)
    for (const RunJournal::Call& call : step.calls) steps += call.tag == int(D1OP1::ONEFRAME) ? int(step.repeat) : 0;
  return steps;
}

class SuspendEveryGame : public ::testing::TestWithParam<std::string> {};

TEST_P(SuspendEveryGame, ARoundLeftAndEnteredAgainGoesOnFromTheSameStep) {
  const std::string sku = GetParam();
  std::vector<platform::Color32> leftAt, unbrokenEnd;
  RunOutcome unbroken;
  {
    Session straight(sku);
    ASSERT_TRUE(straight.loaded) << platform::NativeLibrary::Error();
    straight.Play(0, kLeaveAt);
    leftAt = straight.Picture();
    straight.Play(kLeaveAt, kLeaveAt + kPlayOn);
    unbrokenEnd = straight.Picture();
    unbroken = straight.Outcome();
  }

  Session broken(sku);
  broken.Play(0, kLeaveAt);
  ASSERT_TRUE(STATE::playing) << sku << ": no round under way to leave";
  ASSERT_TRUE(broken.Picture() == leftAt) << sku << ": the two runs differ before the break";
  // Killed now, the kept file would hold all but the last second of play.
  std::string bytes, why, error;
  using platform::DataFolder::ReadResult;
  ASSERT_EQ(platform::DataFolder::ReadStoredFile(KeptRound::FileName(sku), bytes, why, RunJournal::kMaxFileBytes),
            ReadResult::Read) << why;
  const auto onDisk = RunJournal::ParsePlayable(bytes, sku, error);
  ASSERT_TRUE(onDisk) << error;
  EXPECT_GE(Steps(*onDisk), Steps(*RunJournal::Parse(RunJournal::Encoded(), error)) - kStepsASecond) << sku;

  testing::KeyDown(*broken.h, int(KeyCode::Escape));
  broken.h->Step(1);
  testing::KeyUp(*broken.h, int(KeyCode::Escape));
  broken.h->LoadScene("elsewhere");
  broken.h->LoadScene(test1::kSceneName);
  EXPECT_TRUE(broken.Picture() == leftAt) << sku << ": the first picture after re-entry is not the one it was left at";
  if (const char* dir = std::getenv("QB_PLAY_SHOTS")) broken.h->Screenshot(std::string(dir) + "/" + sku + "_resumed.png");
  while (test1::temporarilyDeactivateTouches > 0) broken.h->Step(1);
  broken.Play(kLeaveAt, kLeaveAt + kPlayOn);
  EXPECT_TRUE(broken.Picture() == unbrokenEnd) << sku << ": played on, the round went elsewhere";
  const RunOutcome resumed = broken.Outcome();
  EXPECT_EQ(resumed.frames, unbroken.frames) << sku;
  EXPECT_EQ(resumed.gameOverLine, unbroken.gameOverLine) << sku;
  EXPECT_EQ(resumed.pictureHash, unbroken.pictureHash) << sku;
}

// On a phone held landscape the view follows the ball; entered again, it stands where the round had it rather than
// panning there from the middle of the table.
TEST(SuspendOnAPhone, TheFollowingViewStandsWhereTheRoundHadIt) {
  Session session("qrv", {.width = 1920, .height = 1080, .device = "touch", .platform = platform::PlatformKind::Android});
  ASSERT_TRUE(session.loaded) << platform::NativeLibrary::Error();
  session.Play(0, kLeaveAt);
  ASSERT_TRUE(STATE::playing);
  const platform::Vector3 leftAt = STATE::currentTest1->CameraCameraFollower->localPosition;
  ASSERT_GT(std::abs(leftAt.y), 0.1f) << "the view never moved from the middle";
  session.h->LoadScene("elsewhere");
  session.h->LoadScene(test1::kSceneName);
  const platform::Vector3 resumed = STATE::currentTest1->CameraCameraFollower->localPosition;
  EXPECT_NEAR(resumed.x, leftAt.x, 0.1f);
  EXPECT_NEAR(resumed.y, leftAt.y, 0.1f);
}

INSTANTIATE_TEST_SUITE_P(RealLibrary, SuspendEveryGame, ::testing::ValuesIn(SuspendableSkus()),
                         [](const auto& info) { return info.param; });

}  // namespace
}  // namespace qb
