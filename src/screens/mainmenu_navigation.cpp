// mainmenu_navigation.cpp -- moving through the main menu: dragging the list, up and down with
// hold-to-repeat, letter keys that jump through the alphabet, the gliding cursor, and the TV's two columns.
#include <algorithm>
#include <cctype>

#include "audio/AUDIO.h"
#include "input/MyInput.h"
#include "persistence/SETTINGS.h"
#include "platform/device/Device.h"
#include "platform/device/Screen.h"
#include "platform/input/Input.h"
#include "platform/io/Log.h"
#include "platform/scene/Time.h"
#include "screens/mainmenu.h"

namespace qb {

namespace Input = platform::Input;
using platform::Rect;
using platform::Vector2;

namespace {

Vector2 PointerInGui() {
  const Vector2 p = Input::mousePosition();
  return {p.x, static_cast<float>(platform::Screen::height()) - p.y};
}

char FirstLetter(const Zelk2DGame* game) {
  if (!game || game->appname.empty()) return '\0';
  return static_cast<char>(std::tolower(static_cast<unsigned char>(game->appname[0])));
}

}  // namespace

void mainmenu::AdjustMainmenuCursorPosition(int direction) {
  AUDIO::PlayAccept();
  dispatcher1::set_currentgameindex(dispatcher1::currentgameindex() + direction);
  scrollToView = true;
}

/*
 * Dragging: a press inside the list starts a drag that moves the list three times as far as the pointer,
 * and any press stops the cursor from pulling the list back into view until a key moves the cursor. Then
 * the offset is kept in range; a list shorter than its view ends with a negative offset, which the drawing
 * shows from the top.
 */
void mainmenu::UpdateScrollControl() {
  if (Input::GetMouseButton(0)) {
    scrollToView = false;
    const Vector2 pointer = PointerInGui();
    if (Input::GetMouseButtonDown(0) && r_mainlist.Contains(pointer)) {
      lastMousePosition = pointer;
      touchedInScrollArea = true;
    }
    if (touchedInScrollArea) {
      mainlistScrollPosition.y -= kDragFactor * (pointer.y - lastMousePosition.y);
      lastMousePosition = pointer;
    }
  } else {
    touchedInScrollArea = false;
  }
  // A cursor not placed yet (no row drawn) pulls nothing, so the list comes back where it was left.
  if (scrollToView && r_cursor.height > 0) {
    if (r_cursor.y < mainlistScrollPosition.y) mainlistScrollPosition.y = r_cursor.y;
    const float below = r_cursor.y + 1.5f * r_cursor.height;  // half a row of margin under the cursor
    if (below > mainlistScrollPosition.y + r_mainlist.height) mainlistScrollPosition.y = below - r_mainlist.height;
  }
  mainlistScrollPosition.x = 0;
  if (mainlistScrollPosition.y < 0) mainlistScrollPosition.y = 0;
  const float last = r_listinternal.height - r_mainlist.height;
  if (mainlistScrollPosition.y >= last) mainlistScrollPosition.y = last;
}

// A press moves one row at once; held, nothing for 0.65 s, then a row every 0.1 s until both are let go.
void mainmenu::UpdateScrollKeys() {
  if (!InGameList()) return;
  const MyInput* input = MyInput::Instance();
  if (!input) return;
  int direction = 0;
  if (input->AxisY1Up()) {
    heldTimer += platform::Time::deltaTime();
    direction = -1;
  }
  if (input->AxisY1Down()) {
    heldTimer += platform::Time::deltaTime();
    direction = 1;
  }
  if (direction == 0) {
    repeating = false;
    heldTimer = 0;
  } else if (heldTimer > (repeating ? kNextRepeat : kFirstRepeat)) {
    heldTimer = 0;
    repeating = true;
    AdjustMainmenuCursorPosition(direction);
    return;
  }
  if (input->AxisY1GoUp()) AdjustMainmenuCursorPosition(-1);
  if (input->AxisY1GoDown()) AdjustMainmenuCursorPosition(1);
}

/*
 * Letter keys: the last letter (in alphabetical order) that went down this frame. A game already on that
 * letter steps to the next one while it shares the letter; otherwise the walk from the top stops at the
 * first game at or past the letter. So pressing one letter again and again goes through its games and
 * wraps to the first of them. The cursor is brought into view like any key's move.
 */
void mainmenu::UpdateCheckAlphabeticKeyJump() {
  char letter = '\0';
  for (char c = 'a'; c <= 'z'; ++c)
    if (Input::GetKeyDown(static_cast<int>(platform::KeyCode::A) + (c - 'a'))) letter = c;
  if (letter == '\0') return;
  platform::Log::Info(std::string("Letter:") + letter);
  scrollToView = true;
  const int next = dispatcher1::currentgameindex() + 1;
  if (FirstLetter(currentgame()) == letter && next < MaxGames()) {
    dispatcher1::set_currentgameindex(next);
    if (FirstLetter(currentgame()) == letter) return;
  }
  UpdateGotoLetter(letter);
}

void mainmenu::UpdateGotoLetter(char letter) {
  for (int i = 0; i < MaxGames(); ++i) {
    dispatcher1::set_currentgameindex(i);
    if (FirstLetter(currentgame()) >= letter) return;
  }
}

// The highlight glides to the current row; a row of another width (a new layout) it takes at once.
void mainmenu::UpdateCursorHighlightPosition() {
  if (r_cursor.width != r_cursor_new.width) {
    r_cursor = r_cursor_new;
    return;
  }
  const float t = std::min(kCursorGlide * platform::Time::deltaTime(), 1.0f);
  r_cursor.x = (1 - t) * r_cursor.x + t * r_cursor_new.x;
  r_cursor.y = (1 - t) * r_cursor.y + t * r_cursor_new.y;
}

void mainmenu::mainmenu_tv_HandleColumns() {
  const MyInput* input = MyInput::Instance();
  if (!input) return;
  if (mainmenuColumn == MainmenuColumn::GameList && input->AxisX1GoLeft()) {
    AUDIO::PlayAccept();
    mainmenuColumn = MainmenuColumn::OptionsList;
  } else if (mainmenuColumn == MainmenuColumn::OptionsList && input->AxisX1GoRight()) {
    AUDIO::PlayAccept();
    mainmenuColumn = MainmenuColumn::GameList;
  }
}

void mainmenu::mainmenu_tv_HandleCursorUpDown() {
  const MyInput* input = MyInput::Instance();
  if (input && InOptionsList()) {
    if (input->AxisY1GoUp() && TVOptions_Cursor == TVOptions_CheckOtherGames) {
      TVOptions_Cursor = TVOptions_AUDIO;
      AUDIO::PlayAccept();
    }
    if (input->AxisY1GoDown() && TVOptions_Cursor == TVOptions_AUDIO) {
      TVOptions_Cursor = TVOptions_CheckOtherGames;
      AUDIO::PlayAccept();
    }
    if (input->AcceptButtonDown()) {
      if (TVOptions_Cursor == TVOptions_CheckOtherGames)
        platform::Device::OpenURL(GetPlatformURL());
      else
        SETTINGS::SetVolumeLevel(SETTINGS::VolumeLevel() + 1);
      AUDIO::PlayAccept();
    }
  }
  const float t = std::min(kTvCursorGlide * platform::Time::deltaTime(), 1.0f);
  const Vector2 from = r_tvcursor_actual.center(), to = r_tvcursor_desired.center();
  r_tvcursor_actual.x += t * (to.x - from.x);
  r_tvcursor_actual.y += t * (to.y - from.y);
}

}  // namespace qb
