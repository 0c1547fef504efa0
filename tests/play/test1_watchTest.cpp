// test1_watchTest.cpp -- WATCH BEST on the play screen with the real library: the kept run replayed to its game
// over at its own speed, ×2 and ×4 and pause from the keyboard, a controller and the touch buttons, leaving, and
// nothing of the player's changed by watching (table, best run, counts, score queue, no journal recorded).
#include <gtest/gtest.h>

#include <functional>
#include <memory>
#include <string>

#include "app/RegisterScenes.h"
#include "bridge/RunJournal.h"
#include "bridge/dispatcher1.h"
#include "online/ScoreQueue.h"
#include "persistence/Statistics.h"
#include "platform/input/KeyCode.h"
#include "platform/io/DataFolder.h"
#include "platform/io/NativeLibrary.h"
#include "platform/io/Prefs.h"
#include "platform/scene/SceneManager.h"
#include "play/STATE.h"
#include "play/test1.h"
#include "screens/WatchBestControls.h"
#include "support/GuiQuery.h"
#include "support/Harness.h"
#include "support/HarnessInput.h"
#include "support/JournalSession.h"
#include "support/RecordedJournal.h"
#include "wire/ProtocolText.h"

namespace qb {
namespace {

using platform::KeyCode;
using testing::HarnessOptions;
namespace DataFolder = platform::DataFolder;

// Glim, the real library's, watched on the play screen at one game step a frame.
class WatchBest : public ::testing::Test {
 protected:
  void Open(HarnessOptions options = {}) {
    options.fixedDt = 1.0f / 30;
    harness.reset();  // the old engine's teardown resets static state: it must not run after the new one's start
    harness = std::make_unique<testing::Harness>(options);
    app::RegisterScenes();
    ASSERT_TRUE(platform::NativeLibrary::LoadFrom(QB_DOZADUD_PATH)) << platform::NativeLibrary::Error();
    dispatcher1::ReloadGameList();
    for (int i = 0; i < dispatcher1::MaxGames(); ++i)
      if (dispatcher1::GetGameByIndex(i)->appsku == "glim") dispatcher1::set_currentgameindex(i);
    ASSERT_EQ(dispatcher1::currentgamesku(), "glim");
    ASSERT_EQ(dispatcher1::currentframerate(), 30);
  }
  // Keeps bytes as Glim's best run and opens the play screen watching it.
  void Watch(const std::string& bytes) {
    ASSERT_TRUE(DataFolder::WriteAllText(RunJournal::BestRunFileName("glim"), bytes));
    platform::Prefs::SetInt(RunJournal::BestRunScoreKey("glim"), 4321);
    std::string error;
    auto run = RunJournal::Parse(bytes, error);
    ASSERT_TRUE(run) << error;
    test1::WatchNext(std::move(*run));
    harness->LoadScene(test1::kSceneName);
    ASSERT_TRUE(play() && play()->Watching());
  }
  // Steps of the run played over the next frames, per frame.
  double StepsPerFrame(int frames = 12) {
    const int before = play()->WatchStepsPlayed();
    h().Step(frames);
    return static_cast<double>(play()->WatchStepsPlayed() - before) / frames;
  }
  static test1* play() { return STATE::currentTest1; }
  testing::Harness& h() { return *harness; }
  std::unique_ptr<testing::Harness> harness;
};

// Standing still under the bombs: the round ends by itself.
std::string RunToItsGameOver() {
  testing::JournalSession session(dispatcher1::currentgame()->gameno(), "watch", "glim");
  bool over = false;
  for (int step = 0; step < 30 * 60 * 5 && !over; ++step) {
    const std::string answer = session.Step(step < 4 ? HARDKEY::FIRE1 : 0);
    over = answer.find("appevent:finishgame") != std::string::npos;
  }
  EXPECT_TRUE(over) << "the round ends within five minutes";
  return session.End();
}

TEST_F(WatchBest, WatchingARunToItsGameOverChangesNothingOfThePlayersAndRecordsNothing) {
  Open();
  const std::string run = RunToItsGameOver();
  // The player's own table on disk, unlike the one the run started from.
  dispatcher1::entrypoint1(D1OP1::SETGAMENO, dispatcher1::currentgame()->gameno());
  std::string table = dispatcher1::entrypoint1(D1OP1::GETDATA, 0);
  table[0] = table[0] == 'A' ? 'B' : 'A';
  ASSERT_TRUE(DataFolder::WriteAllText("appprefs_datablock_glim.txt", table));
  Watch(run);
  const int launches = Statistics::GetNumLaunches("glim"), overs = Statistics::GetNumGameOvers("glim");
  const int starts = Statistics::GetNumStarts("glim");
  testing::TapKey(h(), int(KeyCode::Alpha4));
  for (int i = 0; i < 30 * 60 * 2 && !play()->WatchEnded(); ++i) {
    h().Step(1);
    ASSERT_FALSE(RunJournal::Recording());
  }
  ASSERT_TRUE(play()->WatchEnded());
  h().Step(5);
  EXPECT_TRUE(testing::FindLabel(h(), "END OF RUN"));
  testing::TapKey(h(), int(KeyCode::Escape));
  h().Step(2);
  EXPECT_EQ(platform::SceneManager::ActiveSceneName(), "mainmenu");
  EXPECT_EQ(DataFolder::ReadAllText("appprefs_datablock_glim.txt"), table);
  EXPECT_EQ(DataFolder::ReadAllText(RunJournal::BestRunFileName("glim")), run);
  EXPECT_EQ(platform::Prefs::GetInt(RunJournal::BestRunScoreKey("glim"), 0), 4321);
  EXPECT_EQ(Statistics::GetNumLaunches("glim"), launches);
  EXPECT_EQ(Statistics::GetNumStarts("glim"), starts);
  EXPECT_EQ(Statistics::GetNumGameOvers("glim"), overs);
  EXPECT_TRUE(ScoreQueue::Pending().empty()) << "no score posted";
}

TEST_F(WatchBest, EachStepShowsTheRecordedPictureAtEverySpeed) {
  Open();
  const testing::RecordedJournal run = testing::RecordJournal(dispatcher1::currentgame()->gameno(), "glim", 160, 200, 300);
  Watch(run.bytes);
  for (KeyCode key : {KeyCode::Alpha1, KeyCode::Alpha2, KeyCode::Alpha4}) {
    testing::TapKey(h(), int(key));
    for (int i = 0; i < 10; ++i) {
      h().Step(1);
      const int played = play()->WatchStepsPlayed();
      ASSERT_GT(played, 0);
      ASSERT_EQ(testing::WorkBufferHash(160, 200), run.pictures[played - 1]) << "step " << played;
    }
  }
}

// Every device's way to each control: what the run does a frame after it (steps per frame), or where it leads.
TEST_F(WatchBest, PauseSpeedAndLeaveFromTheKeyboardAControllerAndTouch) {
  const HarnessOptions phone = {.width = 540, .height = 960, .device = "touch",
                                .platform = platform::PlatformKind::Android};
  const auto tapButton = [this](std::function<platform::Rect(const WatchBestControls&)> rect) {
    const auto* controls = play()->sceneObject()->GetComponent<WatchBestControls>();
    testing::TapAtGui(h(), rect(*controls).center());
  };
  struct Case {
    const char* name;
    HarnessOptions device;
    std::function<void(int pad)> act;
    double stepsPerFrame;  // -1: left for the game list
  };
  const Case cases[] = {
      {"Space pauses", {}, [&](int) { testing::TapKey(h(), int(KeyCode::Space)); }, 0},
      {"2 doubles", {}, [&](int) { testing::TapKey(h(), int(KeyCode::Alpha2)); }, 2},
      {"4 quadruples", {}, [&](int) { testing::TapKey(h(), int(KeyCode::Alpha4)); }, 4},
      {"Escape leaves", {}, [&](int) { testing::TapKey(h(), int(KeyCode::Escape)); }, -1},
      {"pad A pauses", {}, [&](int pad) { testing::PressControllerButton(h(), pad, SDL_CONTROLLER_BUTTON_A); }, 0},
      {"pad X steps to x2", {}, [&](int pad) { testing::PressControllerButton(h(), pad, SDL_CONTROLLER_BUTTON_X); }, 2},
      {"pad B leaves", {}, [&](int pad) { testing::PressControllerButton(h(), pad, SDL_CONTROLLER_BUTTON_B); }, -1},
      {"touch pause", phone, [&](int) { tapButton(&WatchBestControls::PauseRect); }, 0},
      {"touch speed", phone, [&](int) { tapButton(&WatchBestControls::SpeedRect); }, 2},
      {"touch leave", phone, [&](int) { tapButton(&WatchBestControls::LeaveRect); }, -1},
  };
  for (const Case& c : cases) {
    Open(c.device);
    const int pad = testing::ConnectController(h());
    Watch(testing::RecordJournal(dispatcher1::currentgame()->gameno(), "glim", 160, 200, 600).bytes);
    h().Step(3);
    ASSERT_DOUBLE_EQ(StepsPerFrame(), 1) << c.name << ": the run's own speed first";
    c.act(pad);
    if (c.stepsPerFrame < 0) {
      h().Step(2);
      EXPECT_EQ(platform::SceneManager::ActiveSceneName(), "mainmenu") << c.name;
    } else {
      EXPECT_DOUBLE_EQ(StepsPerFrame(), c.stepsPerFrame) << c.name;
    }
  }
}

}  // namespace
}  // namespace qb
