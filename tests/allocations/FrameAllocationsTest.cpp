// FrameAllocationsTest.cpp -- steady frames call the C allocator not once: a round of glim and of qdx, the pause
// menu over glim, the main menu with its demo and a phone's touch controls under fingers, on the real game library,
// headless, every allocation of the process counted (SDL's and the library's too). A program of its own, as the
// counter replaces the allocator.
#include <gtest/gtest.h>

#include <cmath>
#include <string>
#include <vector>

#include "app/RegisterScenes.h"
#include "bridge/ControlSchemes.h"
#include "bridge/RunJournal.h"
#include "bridge/ProductConfiguration.h"
#include "bridge/dispatcher1.h"
#include "online/MOTDStrings.h"
#include "platform/input/Input.h"
#include "platform/input/KeyCode.h"
#include "platform/io/DataFolder.h"
#include "platform/io/NativeLibrary.h"
#include "platform/scene/Random.h"
#include "platform/scene/SceneManager.h"
#include "play/AttractMode.h"
#include "play/STATE.h"
#include "play/test1.h"
#include "support/AllocationCounter.h"
#include "support/Harness.h"
#include "support/HarnessInput.h"
#include "support/RecordedJournal.h"

namespace qb {
namespace {

using platform::KeyCode;
using testing::Harness;

// Where the fingers go on an upright 1080 x 1920 phone (pointer pixels, y up) with the vab8+2 layout.
constexpr float kW = 1080, kH = 1920;
constexpr platform::Vector2 kStick{270, kH - 1700}, kFire1{945, kH - 1785}, kFire2{675, kH - 1785};

// Steps frames and names those that allocated ("frame 12: 3 allocations", the first ten), empty when none did. The
// counts go into a vector sized beforehand, so the watching allocates nothing itself.
std::string AllocatingFrames(Harness& h, int frames = 240) {
  std::vector<long> counts(static_cast<size_t>(frames));
  for (long& count : counts) {
    const long before = bench::Allocations();
    h.Step(1);
    count = bench::Allocations() - before;
  }
  constexpr int kNamed = 10;
  std::string found;
  int allocating = 0;
  for (int frame = 0; frame < frames; ++frame) {
    if (counts[frame] != 0 && ++allocating <= kNamed)
      found += "frame " + std::to_string(frame + 1) + ": " + std::to_string(counts[frame]) + " allocations\n";
  }
  if (allocating > kNamed) found += "and " + std::to_string(allocating - kNamed) + " frames more\n";
  return found;
}

// Makes sku, held back or not, the game the play scene plays.
void ChooseGame(const std::string& sku) {
  ProductConfiguration::EnableAllApps = true;
  const auto& games = dispatcher1::AllEnabledGames();
  for (size_t i = 0; i < games.size(); ++i)
    if (games[i]->appsku == sku) dispatcher1::set_currentgameindex(static_cast<int>(i));
}

// A headless PC run on the real library at one game step a frame, with a fixed seed so every run plays the same.
class FrameAllocations : public ::testing::Test {
 protected:
  void SetUp() override {
    ASSERT_TRUE(platform::NativeLibrary::LoadFrom(QB_DOZADUD_PATH)) << platform::NativeLibrary::Error();
    platform::Random::SeedRun(20270102);
  }
  // The play scene with sku, built and past its first seconds (the first look at the data block saves it).
  void Play(const std::string& sku) {
    ChooseGame(sku);
    ASSERT_EQ(dispatcher1::currentgamesku(), sku);
    platform::SceneRegistry::Register(test1::kSceneName, test1::BuildScene);
    h.LoadScene(test1::kSceneName);
    h.Step(45);
  }
  // A round under way: Return starts it and Space, a fire button, stays held, so the game shoots, scores and
  // sounds; then long enough for every sound to have played once and every list to have reached its size.
  void PlayARound(const std::string& sku) {
    Play(sku);
    testing::TapKey(h, int(KeyCode::Return));
    testing::KeyDown(h, int(KeyCode::Space));
    h.Step(300);
    ASSERT_TRUE(STATE::playing) << sku << " has no round under way";
  }

  Harness h{{.fixedDt = 1.0f / 30}};
};

TEST_F(FrameAllocations, NoneInARoundOfGlim) {
  PlayARound("glim");
  EXPECT_EQ(AllocatingFrames(h), "");
}

TEST_F(FrameAllocations, NoneInARoundOfQdx) {
  PlayARound("qdx");
  EXPECT_EQ(AllocatingFrames(h), "");
}

TEST_F(FrameAllocations, NoneInThePauseMenu) {
  Play("glim");
  STATE::currentTest1->PauseTheGame(false);
  h.Step(120);  // the pulsing RESUME through its sizes, each drawn once into a kept copy
  ASSERT_NE(STATE::currentTest1Paused, nullptr);
  EXPECT_EQ(AllocatingFrames(h), "");
}

TEST_F(FrameAllocations, NoneInTheMainMenuWithItsDemo) {
  app::RegisterScenes();
  h.LoadScene("mainmenu");
  for (int i = 0; i < 900 && MOTDStrings::motd().empty(); ++i) h.Step(1);  // the offline messages, once refused
  ASSERT_FALSE(MOTDStrings::motd().empty());
  // Every message of the day shown once (the title 8 s, then a message 5 s, in turn), the demo running.
  h.Step(static_cast<int>(MOTDStrings::motd().size() + 1) * 13 * 30);
  ASSERT_TRUE(AttractMode::IsRunning());
  EXPECT_EQ(AllocatingFrames(h, 1200), "");
}

TEST_F(FrameAllocations, NoneInTheMainMenuShowingABestRun) {
  ChooseGame("glim");
  const testing::RecordedJournal run =
      testing::RecordJournal(dispatcher1::currentgame()->gameno(), "glim", 160, 200, 1500);
  ASSERT_TRUE(platform::DataFolder::WriteAllText(RunJournal::BestRunFileName("glim"), run.bytes));
  app::RegisterScenes();
  h.LoadScene("mainmenu");
  for (int i = 0; i < 900 && MOTDStrings::motd().empty(); ++i) h.Step(1);
  h.Step(static_cast<int>(MOTDStrings::motd().size() + 1) * 13 * 30);  // as above: every message shown once
  ASSERT_TRUE(AttractMode::IsRunning() && AttractMode::state.running->ShowsBestRun());
  // Measured inside one pass of the run: its start again (RESET) makes the library allocate its first frame,
  // as a game change of the demo does.
  const RunJournalPlayer& player = *AttractMode::state.running->bestRunPlayer;
  if (player.Steps() - player.StepsPlayed() < 700) h.Step(player.Steps() - player.StepsPlayed() + 5);
  EXPECT_EQ(AllocatingFrames(h, 600), "");
}

// The input lab in a round on an upright phone with the busiest layout, the floating stick and two fire buttons:
// the stick's finger circling, one on the first fire button and one tapping the second (held two seconds, it would
// end the round), so the controls are drawn pressed and not, every frame from kept copies.
TEST(TouchFrameAllocations, NoneWithTheStickAndTwoButtonsUnderFingers) {
  int frame = 0;
  Harness h({.width = int(kW), .height = int(kH), .device = "touch", .platform = platform::PlatformKind::Android});
  ASSERT_TRUE(platform::NativeLibrary::LoadFrom(QB_DOZADUD_PATH)) << platform::NativeLibrary::Error();
  platform::Random::SeedRun(20270102);
  ChooseGame("test");
  ASSERT_EQ(dispatcher1::currentgamesku(), "test");
  dispatcher1::currentgame()->SetCurrentControlSchemeNo(ControlSchemes::FindControlScheme("vab8+2"));
  platform::SceneRegistry::Register(test1::kSceneName, test1::BuildScene);
  h.LoadScene(test1::kSceneName);
  h.Step(20);
  testing::TouchBegin(h, 9, {kW - 60, 60});  // OK starts a round
  h.Step(1);
  testing::TouchEnd(h, 9, {kW - 60, 60});
  h.Step(30);  // the play controls slide in
  testing::TouchBegin(h, 1, kStick);
  testing::TouchBegin(h, 2, kFire1);
  h.engine().AddHook(platform::FrameHook::AfterEvents, [&frame] {
    namespace Inject = platform::Input::Inject;
    const float a = static_cast<float>(++frame) * 0.2f;  // 100 px out from where it went down
    Inject::TouchMove(1, {kStick.x + 100 * std::cos(a), kStick.y + 100 * std::sin(a)});
    if (frame % 40 == 1) Inject::TouchBegin(3, kFire2);
    if (frame % 40 == 21) Inject::TouchEnd(3, kFire2);
  });
  h.Step(120);  // every way of drawing each control seen once
  ASSERT_TRUE(STATE::playing && STATE::CurrentUIButtons) << "the input lab shows no round with its controls";
  EXPECT_EQ(AllocatingFrames(h), "");
}

}  // namespace
}  // namespace qb
