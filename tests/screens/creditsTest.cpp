// creditsTest.cpp -- the credits' text and paging: the app's own pages, and what a stored text does.
#include "screens/credits.h"

#include <gtest/gtest.h>

#include <string>
#include <utility>
#include <vector>

#include "persistence/SETTINGS.h"
#include "platform/input/KeyCode.h"
#include "platform/io/Prefs.h"
#include "screens/ScreensFixture.h"
#include "support/GuiQuery.h"
#include "support/HarnessInput.h"

namespace qb {
namespace {

using platform::KeyCode;

// Opens the credits scene in a booted app and compares the text on screen with what CreditsText
// and SplitPages return. The first test walks the pages with buttons and keys. The second stores
// its own text under the credits key and loads the scene again. Labels and buttons are looked up
// by their exact caption, so a missing PREV or NEXT marks an end of the text.
class Credits : public testing::ScreensFixture {
 protected:
  bool Tap(std::string_view text) { return ScreensFixture::Tap(text, 2); }  // the press, then the scene it asked for
};

TEST_F(Credits, CreditsPageThroughTheResourceTextAndAlwaysOpenOnPageOne) {
  OpenScene(credits::kSceneName);
  const auto pages = credits::SplitPages(credits::CreditsText());
  ASSERT_EQ(pages.size(), 3u);  // the app's own text
  EXPECT_TRUE(testing::FindLabel(h(), "Page 1/3"));
  EXPECT_TRUE(testing::FindLabel(h(), pages[0]));
  EXPECT_FALSE(testing::FindButton(h(), "PREV"));
  ASSERT_TRUE(Tap("NEXT"));
  ASSERT_TRUE(Tap("NEXT"));
  EXPECT_TRUE(testing::FindLabel(h(), "Page 3/3"));
  EXPECT_TRUE(testing::FindLabel(h(), pages[2]));
  EXPECT_FALSE(testing::FindButton(h(), "NEXT"));
  ASSERT_TRUE(Tap("PREV"));
  EXPECT_TRUE(testing::FindLabel(h(), "Page 2/3"));
  // The rows run in order and each starts where the last one ended, beginning on page 2. Right
  // goes to 3, and a second Right stays there. PageUp and Left step back to 1, where another Left
  // stays, and PageDown moves on to 2.
  const std::pair<KeyCode, const char*> keys[] = {{KeyCode::RightArrow, "Page 3/3"}, {KeyCode::RightArrow, "Page 3/3"},
                                                  {KeyCode::PageUp, "Page 2/3"},     {KeyCode::LeftArrow, "Page 1/3"},
                                                  {KeyCode::LeftArrow, "Page 1/3"},  {KeyCode::PageDown, "Page 2/3"}};
  for (auto [key, page] : keys) {
    testing::TapKey(h(), int(key));
    EXPECT_TRUE(testing::FindLabel(h(), page)) << "after key " << int(key);
  }
  // The keys left the screen on page 2, so this load shows that the page number is not carried
  // over.
  h().LoadScene(credits::kSceneName);
  h().Step(1);
  EXPECT_TRUE(testing::FindLabel(h(), "Page 1/3"));
}

TEST_F(Credits, AStoredTextWinsAShortOneFallsBackAndOneWithoutSeparatorsIsASinglePage) {
  struct Case {
    const char* stored;
    std::vector<std::string> pages;
  };
  // Three slashes part two pages and empty pages are kept: a trailing separator gives a last page
  // "", and six slashes in a row give an empty middle one.
  const Case cases[] = {
      {"Only one page here", {"Only one page here"}},
      {"short", credits::SplitPages(credits::BuiltInText())},
      {"first page///", {"first page", ""}},
      {"a long enough first//////third", {"a long enough first", "", "third"}},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.stored);
    OpenScene(credits::kSceneName);
    platform::Prefs::SetString(SETTINGS::s_CreditsKey, c.stored);
    h().LoadScene(credits::kSceneName);
    h().Step(1);
    EXPECT_EQ(credits::SplitPages(credits::CreditsText()), c.pages);
    // Compares both ways: the page label must show with several pages and must be absent with one.
    EXPECT_EQ(testing::GuiShows(h(), "Page "), c.pages.size() > 1);
    if (c.pages.size() == 1) {
      EXPECT_FALSE(testing::FindButton(h(), "NEXT"));
    }
  }
  // With two or more built-in pages, the "short" row above also covers the fallback with a page
  // label.
  EXPECT_GE(credits::SplitPages(credits::BuiltInText()).size(), 2u);
}

}  // namespace
}  // namespace qb
