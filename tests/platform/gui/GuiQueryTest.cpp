// GuiQueryTest.cpp -- the harness helpers against a real headless engine: finding and pressing buttons,
// text pixels on the engine's renderer, and injected keys reaching Update on the right frames.
#include <gtest/gtest.h>

#include "platform/gui/Gui.h"
#include "platform/input/Input.h"
#include "platform/scene/Component.h"
#include "platform/scene/SceneManager.h"
#include "platform/scene/SceneObject.h"
#include "support/GuiQuery.h"
#include "support/Harness.h"
#include "support/HarnessInput.h"

namespace qb::testing {
namespace {

using namespace platform;

// A small menu: a text button, a text-less button with a label over it, and a key watcher.
class Menu : public Component {
 public:
  // The counters are static because the scene creates the component itself and the tests keep no
  // pointer to it.
  static inline int playPresses = 0, resumePresses = 0, spaceDownFrames = 0, spaceHeldFrames = 0;
  static inline std::string typed;

  void Update() override {
    // The bool adds 0 or 1, so this counts the frames in which the key went down, and the next
    // line those in which it was held.
    spaceDownFrames += Input::GetKeyDown(KeyCode::Space);
    spaceHeldFrames += Input::GetKey(KeyCode::Space);
    typed += Input::inputString();
  }
  void OnGUI() override {
    GuiStyle style;
    style.fontSize = 24;
    style.alignment = TextAnchor::MiddleCenter;
    playPresses += Gui::Button({40, 40, 200, 60}, "PLAY", style);
    Gui::depth = -10;
    // The button has no text of its own. The label that follows has the same rectangle and depth,
    // so a search for "RESUME" finds the label while the press must land on this button.
    resumePresses += Gui::Button({40, 140, 200, 60}, "", style);
    Gui::Label({40, 140, 200, 60}, "RESUME", style);
  }
};

class GuiQueryTest : public ::testing::Test {
 protected:
  void SetUp() override {
    // Static members outlive a test, so they are cleared before each one.
    Menu::playPresses = Menu::resumePresses = Menu::spaceDownFrames = Menu::spaceHeldFrames = 0;
    Menu::typed.clear();
  }
  static void RegisterMenu() {
    SceneRegistry::Register("gui_query_menu", [] { SceneObject::Create("Menu")->AddComponent<Menu>(); });
  }
};

TEST_F(GuiQueryTest, FindsAndPressesButtonsByText) {
  Harness h({.width = 320, .height = 240});
  RegisterMenu();
  h.LoadScene("gui_query_menu");
  h.Step();
  std::optional<GuiItem> play = FindButton(h, "PLAY");
  ASSERT_TRUE(play);
  EXPECT_EQ(play->rect, (Rect{40, 40, 200, 60}));
  EXPECT_EQ(GuiTexts(h), (std::vector<std::string>{"PLAY", "RESUME"}));
  // "SUM" is only the middle of "RESUME", so GuiShows accepts part of a text.
  EXPECT_TRUE(GuiShows(h, "SUM"));

  EXPECT_TRUE(TapButton(h, "PLAY"));
  EXPECT_EQ(Menu::playPresses, 1);
  EXPECT_TRUE(TapButton(h, "RESUME"));  // through its label, onto the text-less button beneath
  EXPECT_EQ(Menu::resumePresses, 1);
  // Pressing a text that is not shown must report false, and the sum below proves that it pressed
  // nothing else.
  EXPECT_FALSE(TapButton(h, "QUIT"));
  EXPECT_EQ(Menu::playPresses + Menu::resumePresses, 2);
}

TEST_F(GuiQueryTest, TouchPlatformsPressWithAFinger) {
  Harness h({.width = 320, .height = 240, .platform = PlatformKind::Android});
  RegisterMenu();
  h.LoadScene("gui_query_menu");
  h.Step();
  EXPECT_TRUE(TapButton(h, "PLAY"));
  EXPECT_EQ(Menu::playPresses, 1);
  // The point (100, 170) lies inside the second button, which spans x 40 to 240 and y 140 to 200.
  TapAtGui(h, {100, 170});
  EXPECT_EQ(Menu::resumePresses, 1);
}

TEST_F(GuiQueryTest, LabelsPutTextPixelsOnTheEngineRenderer) {
  Harness h({.width = 320, .height = 240});
  RegisterMenu();
  h.LoadScene("gui_query_menu");
  h.Step();
  std::optional<GuiItem> label = FindLabel(h, "RESUME");
  ASSERT_TRUE(label);
  // Counts bright pixels within the label's rectangle. Asking for more than 30 shows that glyphs
  // were drawn without tying the test to exact shapes.
  int lit = 0;
  for (int y = 140; y < 200; ++y) {
    for (int x = 40; x < 240; ++x) {
      Color32 p = h.PixelAt(x, y);
      lit += p.r > 128 && p.g > 128 && p.b > 128;
    }
  }
  EXPECT_GT(lit, 30);
}

TEST_F(GuiQueryTest, InjectedKeysAndTextReachUpdateOnTheirFrames) {
  Harness h({.width = 320, .height = 240});
  RegisterMenu();
  h.LoadScene("gui_query_menu");
  // Key and text are injected before the first step. The three steps then see one key-down frame
  // and three held frames, and the two steps after KeyUp must add to neither count.
  KeyDown(h, static_cast<int>(KeyCode::Space));
  TypeText(h, "ok");
  h.Step(3);
  KeyUp(h, static_cast<int>(KeyCode::Space));
  h.Step(2);
  EXPECT_EQ(Menu::spaceDownFrames, 1);
  EXPECT_EQ(Menu::spaceHeldFrames, 3);
  EXPECT_EQ(Menu::typed, "ok");
}

}  // namespace
}  // namespace qb::testing
