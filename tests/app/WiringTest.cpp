// WiringTest.cpp -- the app's own wiring end to end: an answer the game gives to a cheat step travels through
// the dispatcher's hook to the frame results and on to each command's real target; the input service's hook
// sees the play state.
#include "app/Wiring.h"

#include <gtest/gtest.h>

#include <functional>
#include <memory>
#include <string>

#include "audio/AUDIO.h"
#include "audio/AudioSourceComponent.h"
#include "audio/SYNTH.h"
#include "bridge/ProductConfiguration.h"
#include "bridge/dispatcher1.h"
#include "input/MyInput.h"
#include "persistence/Statistics.h"
#include "platform/io/Log.h"
#include "platform/scene/SceneObject.h"
#include "play/STATE.h"
#include "play/test1.h"
#include "touch/PlayLink.h"
#include "touch/UIButtonFactory.h"
#include "support/FakeGameLibrary.h"
#include "support/Harness.h"
#include "ui/SlidingMessage.h"

namespace qb {
namespace {

// Gathers the text of every message object found. Rows compare the whole list with a single text,
// so a message shown twice or a stray one fails as surely as a missing one.
std::vector<std::string> MessageTexts() {
  std::vector<std::string> texts;
  for (SlidingMessage* m : platform::FindObjectsOfType<SlidingMessage>()) texts.push_back(m->content);
  return texts;
}

// Looks only at the first pooled source of that name; the empty test comes first because a sound
// not yet pooled has no element 0.
bool SoundPlaying(const std::string& name) {
  const auto& pooled = AUDIO::Get(name);
  return !pooled.empty() && pooled[0]->source().isPlaying();
}

TEST(Wiring, EachFrameResultReachesItsRealTarget) {
  struct Case {
    const char* answer;
    // Takes the game because some commands land on the game object, such as its start count, while
    // others land on static state that the check reads directly.
    std::function<bool(const Zelk2DGame& game)> reached;
  };
  // An answer can hold several commands parted by semicolons: "msgy:0;msg:row" must give one
  // message, and that message must carry the position set ahead of it.
  const Case cases[] = {
      {"snd:beep3", [](const Zelk2DGame&) { return SoundPlaying("beep3"); }},
      {"synth:10", [](const Zelk2DGame&) { return SYNTH::instance() != nullptr; }},
      {"msg:hello", [](const Zelk2DGame&) { return MessageTexts() == std::vector<std::string>{"hello"}; }},
      {"msgy:0;msg:row",
       [](const Zelk2DGame&) {
         auto messages = platform::FindObjectsOfType<SlidingMessage>();
         return messages.size() == 1 && messages[0]->overrideYposition;
       }},
      {"err:broken", [](const Zelk2DGame&) { return MessageTexts() == std::vector<std::string>{"broken"}; }},
      {"log:noted", [](const Zelk2DGame&) { return MessageTexts() == std::vector<std::string>{"noted"}; }},
      {"camera:30,40,1", [](const Zelk2DGame& g) { return dispatcher1::LastCameraX == 30 && g.UsesCameraFollowCommands; }},
      {"appevent:startgame", [](const Zelk2DGame& g) { return g.GetNumGameStarts() == 1; }},
      {"appevent:finishgame", [](const Zelk2DGame& g) { return g.GetNumGameOvers() == 1; }},
      {"playing:1", [](const Zelk2DGame&) { return STATE::playing; }},
  };
  // Each row gets its own harness, fake library and game, so no row can pass on what an earlier
  // one left, and the message rows can insist on exactly one message.
  for (const Case& c : cases) {
    // Comes before the fake library, because setting up the harness resets static state and would
    // unload a fake already in place.
    testing::Harness harness;
    testing::FakeGameLibrary fake;
    auto game = std::make_shared<Zelk2DGame>(0);
    game->appsku = "glim";
    game->resolutions = {{160, 200}};
    // The test keeps its own shared pointer, so the check below looks at the same object the
    // dispatcher works on.
    dispatcher1::UseGamesForTests({game});
    STATE::SetPresentationVerticalLimits(600, 100);
    // Off after a reset, so it is switched on again in each pass; the "err:broken" row expects its
    // text as a message on the screen.
    ProductConfiguration::DisplayErrorMessages = true;
    platform::Log::Capture capture;  // the game's "err:" and "log:" lines
    // The answer has to be in place before the step is pumped, as the step is what fetches it.
    fake.Answer(D1OP1::ONEFRAME, c.answer);
    dispatcher1::SendCheatKeystrokeAndPumpOneFrame('L');
    EXPECT_TRUE(c.reached(*game)) << c.answer;
  }
}

TEST(Wiring, APaletteAnswerChangesTheGamesPalette) {
  testing::Harness harness;
  testing::FakeGameLibrary fake;
  auto game = std::make_shared<Zelk2DGame>(0);
  dispatcher1::UseGamesForTests({game});
  std::string palette = "setpalette:";
  // One colour of six hex digits for each of 256 entries, 1536 digits in all.
  for (int i = 0; i < 256; ++i) palette += "102030";
  fake.Answer(D1OP1::ONEFRAME, palette);
  dispatcher1::SendCheatKeystrokeAndPumpOneFrame('L');
  // Entry 200 comes from digits 1200 to 1205 of the list, so the answer must be read far past its
  // start. The answer gives no alpha, yet 255 is expected.
  EXPECT_EQ(game->current_palette()[200], (platform::Color32{0x10, 0x20, 0x30, 255}));
}

TEST(Wiring, TheInputServiceAndTheStatisticsSeeThePlayStateAndTheCatalogue) {
  testing::Harness harness;
  auto game = std::make_shared<Zelk2DGame>(0);
  game->appsku = "brov";
  dispatcher1::UseGamesForTests({game});
  Statistics::TallySingleGameStart("brov");
  // Tallied like "brov" but not in the catalogue, so the total below is 1 and not 2.
  Statistics::TallySingleGameStart("hidden");
  EXPECT_EQ(Statistics::GetTotalNumStarts(), 1);
  STATE::running = true;
  // Stops the test if the wiring set no hook, since the next line calls it.
  ASSERT_NE(MyInput::gameRunning, nullptr);
  EXPECT_TRUE(MyInput::gameRunning());
  // The second reading shows that the hook looks at STATE::running on each call and does not hold
  // on to the value it first saw.
  STATE::running = false;
  EXPECT_FALSE(MyInput::gameRunning());
}

TEST(Wiring, TouchControlsFeedThePlayScreensAnalogChannelsAndAskTheGameForLabels) {
  testing::Harness harness;
  testing::FakeGameLibrary fake;
  PlayLink::SendAnalog(2, 0.75f);
  EXPECT_TRUE(test1::AnalogChannelActive[2]);
  // 0.75 has an exact float value, so a plain equality check is enough.
  EXPECT_EQ(test1::AnalogChannelValues[2], 0.75f);
  // Set before the labels are asked for again; key 2 in the answer must come out as the label of
  // HARDKEY::UP.
  fake.Answer(D1OP2::SET_CONTROLS, "keylabel:2,jump");
  UIButtonFactory::ReapplyLastCommandedKeyLabels();
  EXPECT_EQ(UIButtonFactory::LastCommandedKeyLabels().at(HARDKEY::UP), "jump");
}

}  // namespace
}  // namespace qb
