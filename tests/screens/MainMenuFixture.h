// MainMenuFixture.h -- the main menu opened over the scripted library with a list of named games, for the
// menu's drawing and navigation tests.
#pragma once

#include <string>
#include <vector>

#include "ScreensFixture.h"
#include "screens/mainmenu.h"

namespace qb::testing {

class MainMenuFixture : public ScreensFixture {
 protected:
  // Boots with the fake library and these games, and opens the menu (start-up and one drawn frame).
  void Open(HarnessOptions options, const std::vector<std::string>& games) {
    Boot(options);
    UseFakeGames(games);
    h().LoadScene("mainmenu");
    h().Step(1);
  }
  static mainmenu& menu() { return *mainmenu::instance(); }
  // Where game row i sits on the screen: its rectangle is laid out inside the list's.
  static platform::Vector2 RowCentre(int i) {
    const platform::Vector2 inList = menu().RowRect(i).center();
    return {menu().r_mainlist.x + inList.x, menu().r_mainlist.y + inList.y};
  }
};

}  // namespace qb::testing
