// FrameAllocationsTest.cpp -- steady frames call the C allocator not once: a round of glim and of qdx, the pause
// menu over glim and the main menu with its demo, on the real game library, headless, every allocation of the
// process counted (SDL's and the library's too). A program of its own, as the counter replaces the allocator.
#include <gtest/gtest.h>

#include <string>
#include <vector>

#include "app/RegisterScenes.h"
#include "bridge/ProductConfiguration.h"
#include "bridge/dispatcher1.h"
#include "online/MOTDStrings.h"
#include "platform/input/KeyCode.h"
#include "platform/io/NativeLibrary.h"
#include "platform/scene/Random.h"
#include "platform/scene/SceneManager.h"
#include "play/AttractMode.h"
#include "play/STATE.h"
#include "play/test1.h"
#include "support/AllocationCounter.h"
#include "support/Harness.h"
#include "support/HarnessInput.h"

namespace qb {
namespace {

using platform::KeyCode;
using testing::Harness;

// Steps frames and names those that allocated ("frame 12: 3 allocations"); empty when none did. The counts go
// into a vector sized beforehand, so the watching allocates nothing itself.
std::string AllocatingFrames(Harness& h, int frames = 240) {
  std::vector<long> counts(static_cast<size_t>(frames));
  for (long& count : counts) {
    const long before = bench::Allocations();
    h.Step(1);
    count = bench::Allocations() - before;
  }
  std::string found;
  for (int frame = 0; frame < frames; ++frame)
    if (counts[frame] != 0)
      found += "frame " + std::to_string(frame + 1) + ": " + std::to_string(counts[frame]) + " allocations\n";
  return found;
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
    ProductConfiguration::EnableAllApps = true;
    const auto& games = dispatcher1::AllEnabledGames();
    for (size_t i = 0; i < games.size(); ++i)
      if (games[i]->appsku == sku) dispatcher1::set_currentgameindex(static_cast<int>(i));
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
  h.Step(30);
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

}  // namespace
}  // namespace qb
