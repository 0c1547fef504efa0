// mainmenu.h -- the "mainmenu" scene: the scrolling game list, the details panel (the game's text and
// statistics, or the live attract demo), PLAY!, OPTIONS and the social links; on a TV a second column of
// options driven by the controller. Drawing and start-up: mainmenu.cpp; navigation: mainmenu_navigation.cpp.
#pragma once

#include <array>
#include <functional>

#include "bridge/dispatcher1.h"
#include "platform/Types.h"
#include "platform/scene/Component.h"

namespace qb {

class AttractMode;
class MOTDStrings;

class mainmenu : public platform::Component {
 public:
  static constexpr const char* s_Mainmenu = "mainmenu";
  static constexpr const char* s_StartGameDirectly = "gameoptions";
  static constexpr const char* s_PlaygameTest1 = "test1";
  static constexpr const char* s_Options = "options";
  static constexpr const char* s_QuitApp = "quitapp";
  static constexpr const char* s_ScrollPositionKey = "f_mainlistScrollPosition";  // float, the list's y offset
  static void BuildScene();  // one object "mainmenu" carrying the menu

  // The live main menu, set at the end of its start-up and cleared when it goes.
  static mainmenu* instance();

  enum class MainmenuColumn { GameList = 0, OptionsList = 1 };
  static constexpr int TVOptions_AUDIO = 0;
  static constexpr int TVOptions_CheckOtherGames = 1;
  static constexpr int TVOptions_MAXIMUM = 2;

  // Navigation constants.
  static constexpr float kDragFactor = 3;          // the list moves three times as far as the finger
  static constexpr float kFirstRepeat = 0.65f;     // seconds held before the first key repeat
  static constexpr float kNextRepeat = 0.1f;       // seconds between repeats
  static constexpr float kCursorGlide = 20;        // per second
  static constexpr float kTvCursorGlide = 10;      // per second
  static constexpr float kDoubleTapSeconds = 0.3f;

  // ---- Shared with other screens ----
  static void ColorRect(const platform::Rect& r, platform::Color c);  // the white fill tinted c, then white
  static void GuiBack(const std::function<void()>& GoBack);  // the BACK button of the secondary screens
  static std::string GetPlatformURL();  // the maker's page on this platform's app store
  static platform::Rect r_play();       // the PLAY! block (game options draws it too)
  static platform::Rect r_social();
  static float gapheight();

  // ---- Layout (GenerateMetrics; GUI pixels; r_listinternal in the list's content coordinates) ----
  float listItemYSpacing = 0;  // s, the row height
  platform::Rect r_title, r_mainlist, r_listinternal, r_appdetails, r_appdetailtext, r_options;
  void GenerateMetrics();
  platform::Rect r_social_n(int x) const;  // social icon slot x
  platform::Rect RowRect(int i) const;     // list row i, in content coordinates

  // ---- State ----
  AttractMode* attractMode = nullptr;  // owned by the scene
  MOTDStrings* motd = nullptr;         // owned by the scene
  bool MOTDShowNow = false;            // the title band shows the message of the day instead of the title
  float MOTDTimer = 0;                 // running time handed to the message drawer; never reset
  platform::Vector2 mainlistScrollPosition;  // only y is used
  bool scrollToView = false;
  bool touchedInScrollArea = false;
  platform::Vector2 lastMousePosition;
  platform::Rect r_cursor;      // where the cursor highlight is drawn (content coordinates)
  platform::Rect r_cursor_new;  // the current game's row, found while drawing
  bool doubleTapped = false;
  float lastTap = 0;  // game time of the last row tap
  float heldTimer = 0;
  bool repeating = false;
  MainmenuColumn mainmenuColumn = MainmenuColumn::GameList;
  int TVOptions_Cursor = 0;
  platform::Rect r_tvcursor_actual, r_tvcursor_desired;

  // ---- Derived ----
  static const dispatcher1::GameList& DisplayedGameList();
  static int MaxGames();
  static Zelk2DGame* currentgame();
  bool InGameList() const;
  bool InOptionsList() const;
  static constexpr platform::Color color_play{0, 0.2f, 0.4f, 1};
  platform::Color grayish() const;

  // ---- Actions ----
  void ProceedToPlay();
  void ProceedToOptions();
  static void PurgeAndClearStuff();
  static void ReloadMainmenu();
  static void AddBuildDateInDebugLandscapeOnly();  // the version label, in debug mode on landscape screens

  // ---- Navigation (mainmenu_navigation.cpp), in the order Update calls them ----
  void AdjustMainmenuCursorPosition(int direction);
  void UpdateScrollControl();
  void UpdateScrollKeys();
  void mainmenu_tv_HandleColumns();
  void GuiCommonTVAttractModeButtons(const platform::Rect& d);  // the details strip's controller hints
  static void GuiGlyphRow(const platform::Rect& r, const std::array<int, 4>& glyphs);
  void mainmenu_tv_HandleCursorUpDown();
  void UpdateCheckAlphabeticKeyJump();
  void UpdateGotoLetter(char letter);
  void UpdateCursorHighlightPosition();

  // ---- Component ----
  void Start() override;
  void Update() override;
  void OnGUI() override;
  void OnDisable() override;  // stores the scroll offset
  void OnDestroy() override;

 private:
  bool Choosing() const;  // this frame's way of choosing the current game, by device and focus
  platform::Task MOTDDisplay();  // hides the message for 8 seconds each time it changes
  void GuiBackgrounds();
  void GuiTitle();
  void GuiList();
  void GuiRow(int i, Zelk2DGame& game, bool& newGameVisible, bool& newGameAbove, bool& newGameBelow);
  void GuiDetails();
  void GuiPlayAndOptions();
  void GuiSocial();
  void GuiDividers();
  void GuiNewGameArrows(bool above, bool below);
  void GuiTVMainmenuOptions();
};

}  // namespace qb
