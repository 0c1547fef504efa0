// mainmenu.cpp -- the main menu's start-up, its every-frame order, its layout and its drawing.
// The navigation routines the frame calls are in mainmenu_navigation.cpp.
#include "screens/mainmenu.h"

#include <algorithm>
#include <array>
#include <cmath>
#include <string>
#include <vector>

#include "audio/AUDIO.h"
#include "input/CTRLR.h"
#include "input/MyInput.h"
#include "input/configure.h"
#include "online/AppEventHelper.h"
#include "online/ConfigurationReader.h"
#include "online/GlobalHighScoreTable.h"
#include "online/HighScoreSocial.h"
#include "online/MOTDStrings.h"
#include "online/PromoModule.h"
#include "persistence/SETTINGS.h"
#include "persistence/Statistics.h"
#include "platform/device/Device.h"
#include "platform/device/Screen.h"
#include "platform/gui/Gui.h"
#include "platform/input/Input.h"
#include "platform/io/AppSettings.h"
#include "platform/io/Prefs.h"
#include "platform/scene/SceneObject.h"
#include "platform/scene/StaticState.h"
#include "platform/scene/Time.h"
#include "play/AttractMode.h"
#include "play/STATE.h"
#include "presentation/PresentationSurface2.h"
#include "screens/ThreeTouchTimerToggleEnableAll.h"
#include "screens/loading.h"
#include "ui/AttentionGetter.h"
#include "ui/BuildDate.h"
#include "ui/ColorSchemes.h"
#include "ui/LAZY.h"
#include "ui/MR.h"
#include "ui/OrientationChangeSensor.h"
#include "ui/OurStyles.h"
#include "ui/SlidingMessage.h"
#include "ui/UIEffects.h"

namespace qb {

namespace Gui = platform::Gui;
namespace Input = platform::Input;
namespace Screen = platform::Screen;
using platform::Color;
using platform::KeyCode;
using platform::Rect;
using platform::Vector2;

namespace {

// The shown main menu: set by its Start, cleared by its OnDestroy.
mainmenu* s_instance = nullptr;

[[maybe_unused]] const bool g_registered = platform::RegisterStaticReset([] { s_instance = nullptr; });

constexpr float kMOTDHiddenSeconds = 8;  // after each change of message, the title shows again this long

constexpr Color kRowTint{0.7f, 0.7f, 0.7f, 1};
constexpr Color kDividerTint{0.7f, 0.7f, 0.7f, 1};
constexpr Color kNewGameBadgeTint{1, 1, 0, 0.8f};
constexpr Color kNewGameArrowTint{1, 1, 0, 0.5f};
constexpr float kDividerThickness = 2;
constexpr int kBackgroundDepthStep = 20;
constexpr int kCursorDepthStep = 10;
constexpr int kAttentionParticles = 30;  // the burst toward PLAY! when a game is tapped
bool OnIOS() { return platform::Device::platformKind() == platform::PlatformKind::IPhonePlayer; }
int SocialIcons() { return OnIOS() ? 3 : 2; }  // the leaderboard on iOS, then Facebook and Twitter

float ScreenWidth() { return static_cast<float>(Screen::width()); }
float ScreenHeight() { return static_cast<float>(Screen::height()); }

// An area that reacts to the pointer but draws itself: clear tint, no text; the tint goes back to white.
bool InvisibleButton(const Rect& r) {
  Gui::color = Color::Clear();
  const bool pressed = Gui::Button(r, "", OurStyles::LABELCJ(12));
  Gui::color = Color::White();
  return pressed;
}

bool NeverLaunched(const Zelk2DGame& game) { return Statistics::GetNumLaunches(game.appsku) == 0; }

}  // namespace

// ---- Shared with other screens ----

void mainmenu::BuildScene() { platform::SceneObject::Create("mainmenu")->AddComponent<mainmenu>(); }

mainmenu* mainmenu::instance() { return s_instance; }

void mainmenu::ColorRect(const Rect& r, Color c) {
  Gui::color = c;
  Gui::DrawTexture(r, LAZY::t2d_white32x32());
  Gui::color = Color::White();
}

void mainmenu::GuiBack(const std::function<void()>& GoBack) {
  Gui::color = Color::White();
  if (Gui::Button(MR::FR(0.01f, 0.01f, 0.16f, 0.08f), "BACK", OurStyles::BUTTONBASE(12)) && GoBack) GoBack();
}

std::string mainmenu::GetPlatformURL() {
  const bool android = platform::Device::platformKind() == platform::PlatformKind::Android;
  return platform::AppSettings::Get(android ? "PlayStoreDeveloperURL" : "AppStoreDeveloperURL");
}

float mainmenu::gapheight() { return 0.14f * MR::W(); }

Rect mainmenu::r_play() {
  const float W = MR::W();
  return {MR::X() + 0.5f * W, MR::Y() + MR::H() - 0.28f * W, 0.5f * W, 0.28f * W};
}

Rect mainmenu::r_social() { return {MR::X(), MR::Y() + MR::H() - gapheight(), 0.5f * MR::W(), gapheight()}; }

// ---- Derived ----

const dispatcher1::GameList& mainmenu::DisplayedGameList() { return dispatcher1::AllEnabledGames(); }
int mainmenu::MaxGames() { return static_cast<int>(DisplayedGameList().size()); }
Zelk2DGame* mainmenu::currentgame() { return dispatcher1::currentgame(); }

bool mainmenu::InGameList() const { return !configure::IsTV() || mainmenuColumn == MainmenuColumn::GameList; }
bool mainmenu::InOptionsList() const { return configure::IsTV() && mainmenuColumn == MainmenuColumn::OptionsList; }

Color mainmenu::grayish() const { return InOptionsList() ? Color{0.3f, 0.3f, 0.4f, 1} : Color{0.1f, 0.1f, 0.1f, 1}; }

// ---- Actions ----

void mainmenu::PurgeAndClearStuff() {
  AUDIO::Purge();
  AUDIO::PlayAccept();
  SlidingMessage::Reset();
}

// With no game in the list there is nothing to play (the play scene needs a current game): choosing stays here.
void mainmenu::ProceedToPlay() {
  if (MaxGames() == 0) return;
  PurgeAndClearStuff();
  STATE::GotoScene(std::string(s_StartGameDirectly));
}

void mainmenu::ProceedToOptions() {
  PurgeAndClearStuff();
  STATE::GotoScene(std::string(s_Options));
}

void mainmenu::ReloadMainmenu() { loading::TriggerReloadAllGames(); }

// The version label is for developers, and only a landscape screen has room for it beside the list.
void mainmenu::AddBuildDateInDebugLandscapeOnly() {
  BuildDate::DestroyIfPresent();
  if (STATE::DebugModeEnabled && MR::LS()) BuildDate::AddIfNotPresent();
}

// ---- Start-up and the frame ----

void mainmenu::Start() {
  AppEventHelper::AppLaunchedReportOnlyOnce();
  AppEventHelper::ReportDetailedGameStatistics();
  if (configure::IsTV()) ThreeTouchTimerToggleEnableAll::Attach(sceneObject(), loading::TriggerReloadAllGames);
  OrientationChangeSensor::Create(sceneObject(), AddBuildDateInDebugLandscapeOnly);
  AddBuildDateInDebugLandscapeOnly();
  attractMode = AttractMode::Create();
  Statistics::SetMainmenuVisits(Statistics::MainmenuVisits() + 1);
  motd = MOTDStrings::Create();
  StartTask(MOTDDisplay());
  platform::Prefs::Save();
  ConfigurationReader::Create();
  PromoModule::instance()->CountAndPossiblyStage();
  GlobalHighScoreTable::SendQueuedScores();
  AUDIO::Purge();
  SlidingMessage::Reset();
  doubleTapped = false;
  lastTap = platform::Time::time();
  mainlistScrollPosition = {0, platform::Prefs::GetFloat(s_ScrollPositionKey, 0)};
  scrollToView = true;
  r_cursor = {};
  GenerateMetrics();
  s_instance = this;
}

void mainmenu::OnDisable() { platform::Prefs::SetFloat(s_ScrollPositionKey, mainlistScrollPosition.y); }

void mainmenu::OnDestroy() {
  if (s_instance == this) s_instance = nullptr;
}

platform::Task mainmenu::MOTDDisplay() {
  for (;;) {
    MOTDShowNow = false;
    co_await platform::Seconds(kMOTDHiddenSeconds);
    if (!motd->ReadyForDisplay()) continue;
    MOTDShowNow = true;
    motd->messageChanged = false;
    while (!motd->messageChanged) {
      MOTDTimer += platform::Time::deltaTime();
      co_await platform::NextFrame();
    }
  }
}

void mainmenu::Update() {
  if (ConfigurationReader::CheckAndResetUpdated()) {
    loading::TriggerReloadAllGames();
    return;
  }
  if (Input::touchCount() == 0 && !Input::GetMouseButton(0)) GenerateMetrics();  // not in the middle of a drag
  UpdateScrollControl();
  UpdateScrollKeys();
  if (configure::IsTV()) {
    mainmenu_tv_HandleColumns();
    mainmenu_tv_HandleCursorUpDown();
  }
  if (Choosing()) {
    ProceedToPlay();
    return;
  }
  // A TV remote's back button is the Escape key on the platforms the menu was made for; here a controller's
  // escape button (B, Back) stands in for it.
  const MyInput* input = MyInput::Instance();
  if (Input::GetKeyDown(KeyCode::Escape) || (configure::IsTV() && input && input->EscapeButtonDown())) {
    AUDIO::PlayAccept();
    STATE::GotoScene(std::string(s_QuitApp));
    return;
  }
  if (input && input->Button3Down()) SETTINGS::SetDetailsType(static_cast<int>(SETTINGS::GetDetailsType()) + 1);
  UpdateCheckAlphabeticKeyJump();
  UpdateCursorHighlightPosition();
}

bool mainmenu::Choosing() const {
  if (doubleTapped) return true;
  const MyInput* input = MyInput::Instance();
  const bool padAccept = InGameList() && input && input->AcceptButtonDown();
  if (!configure::IsTV()) return Input::GetKeyDown(KeyCode::Return) || Input::GetKeyDown(KeyCode::LeftControl) || padAccept;
  return padAccept;
}

// ---- Layout ----

void mainmenu::GenerateMetrics() {
  const float W = MR::W(), H = MR::H(), X = MR::X(), Y = MR::Y();
  listItemYSpacing = W / 12;
  const float top = Y + gapheight();
  r_title = {X, Y, W, gapheight()};
  r_mainlist = {X, top, 0.5f * W, configure::IsTV() ? H - top : H - 0.42f * W};
  r_listinternal = {0, 0, r_mainlist.width, listItemYSpacing * (static_cast<float>(MaxGames()) + 1.5f)};
  r_appdetails = {X + 0.5f * W, top, 0.5f * W, H - 0.42f * W};
  const float inset = 0.02f * W;
  r_appdetailtext = {r_appdetails.x + inset, r_appdetails.y + inset, r_appdetails.width - 2 * inset,
                     r_appdetails.height - 2 * inset};
  r_options = {X, r_mainlist.yMax(), 0.5f * W, gapheight()};
}

// The icons share the row's width with equal gaps around them.
Rect mainmenu::r_social_n(int x) const {
  const Rect row = r_social();
  const float h = 0.9f * row.height;
  const float icons = static_cast<float>(SocialIcons());
  const float gap = (row.width - icons * h) / (icons + 1);
  return {row.x + gap + (h + gap) * static_cast<float>(x), row.y + (row.height - h) / 2, h, h};
}

Rect mainmenu::RowRect(int i) const {
  const float s = listItemYSpacing;
  return {0.5f * s, 0.5f * s + static_cast<float>(i) * s, r_mainlist.width - 1.5f * s, s};
}

// ---- Drawing ----

void mainmenu::OnGUI() {
  GuiBackgrounds();
  GuiTitle();
  GuiList();
  GuiDetails();
  GuiPlayAndOptions();
  if (!configure::IsTV()) GuiSocial();
  GuiDividers();
  if (configure::IsTV()) GuiTVMainmenuOptions();
}

void mainmenu::GuiBackgrounds() {
  Gui::depth += kBackgroundDepthStep;
  const Color hl = ColorSchemes::GetHL();
  ColorRect({0, 0, ScreenWidth(), r_title.yMax()}, hl);
  ColorRect({0, ScreenHeight() - r_title.yMax(), ScreenWidth(), r_title.yMax()}, hl);
  ColorRect(r_mainlist, ColorSchemes::GetMenuBG());
  ColorRect(r_appdetails, ColorSchemes::GetMenuBG());
  if (!configure::IsTV()) {
    ColorRect(r_options, hl);
    ColorRect(r_social(), hl);
  }
  ColorRect(r_play(), color_play);
  Gui::depth -= kBackgroundDepthStep;
}

void mainmenu::GuiTitle() {
  if (InvisibleButton(r_title)) {
    AUDIO::PlayAccept();
    platform::Device::OpenURL(GetPlatformURL());
  }
  if (MOTDShowNow) {
    motd->GuiManual(MOTDTimer, r_title);
    Gui::matrix = platform::Matrix2D::Identity();
    return;
  }
  const float nudge = 0.005f * ScreenHeight();
  Gui::Label({r_title.x, r_title.y - nudge, r_title.width, 0.8f * r_title.height}, "QuillBox!", OurStyles::LABELCJ(32));
  Gui::Label({r_title.x, r_title.y + 0.75f * r_title.height - nudge, r_title.width, 0.25f * r_title.height},
             "The Complete VEXO Games Anthology", OurStyles::LABELCJ(12));
}

/*
 * The list: a scroll view over the rows, the gliding cursor behind the current row, a "new" badge on every
 * game never launched, and arrows at the view's edges pointing to new games scrolled out of sight. The
 * scroll view cannot show a negative offset (a list shorter than its view), so it gets the offset held at 0.
 */
void mainmenu::GuiList() {
  Gui::matrix = platform::Matrix2D::Identity();
  Gui::color = Color::White();
  mainlistScrollPosition =
      Gui::BeginScrollView(r_mainlist, {0, std::max(0.0f, mainlistScrollPosition.y)}, r_listinternal);
  if (InGameList()) {
    Gui::depth += kCursorDepthStep;
    Gui::color = ColorSchemes::GetCursorBG();
    const float g = 0.12f * r_cursor.height;
    Gui::DrawTexture(r_cursor, LAZY::t2d_white32x32());
    Gui::DrawTexture({r_cursor.x - g, r_cursor.y + g, r_cursor.width + 2 * g, r_cursor.height - 2 * g},
                     LAZY::t2d_white32x32());
    Gui::color = Color::White();
    Gui::depth -= kCursorDepthStep;
  }
  bool newGameVisible = false, newGameAbove = false, newGameBelow = false;
  const dispatcher1::GameList& games = DisplayedGameList();
  for (size_t i = 0; i < games.size(); ++i)
    GuiRow(static_cast<int>(i), *games[i], newGameVisible, newGameAbove, newGameBelow);
  Gui::EndScrollView();
  Gui::color = Color::White();
  if (!newGameVisible) GuiNewGameArrows(newGameAbove, newGameBelow);
}

void mainmenu::GuiRow(int i, Zelk2DGame& game, bool& newGameVisible, bool& newGameAbove, bool& newGameBelow) {
  const Rect row = RowRect(i);
  const bool current = i == dispatcher1::currentgameindex();
  Gui::color = current ? Color::White() : kRowTint;
  if (current) r_cursor_new = row;
  Gui::Label(row, " " + game.appname + " ", OurStyles::LABELLJ(12));
  Gui::PushId(game.appsku);  // a row is its game: a press on it does not carry over to another game there
  const bool tapped = InvisibleButton(row);
  Gui::PopId();
  if (tapped) {
    AUDIO::PlayAccept();
    const float now = platform::Time::time();
    if (now - lastTap < kDoubleTapSeconds && current) doubleTapped = true;
    dispatcher1::set_currentgameindex(i);
    const Rect play = r_play();
    AttentionGetter::Create({play.x + play.width / 2, play.y + play.height / 2, 0}, kAttentionParticles);
    lastTap = now;
  }
  Gui::color = Color::White();
  if (!NeverLaunched(game)) return;
  // The badge turns about its centre on screen, so the pivot is the centre moved by the scroll view.
  const Vector2 toScreen{r_mainlist.x - mainlistScrollPosition.x, r_mainlist.y - mainlistScrollPosition.y};
  const Rect badge{row.xMax() - 0.5f * row.height, row.y, row.height, row.height};
  const Vector2 pivot = badge.center();
  Gui::matrix = platform::Matrix2D::Identity();
  Gui::RotateAroundPivot(-30, {pivot.x + toScreen.x, pivot.y + toScreen.y});
  Gui::color = kNewGameBadgeTint;
  Gui::DrawTexture(badge, LAZY::t2d_newgame());
  Gui::color = Color::White();
  Gui::matrix = platform::Matrix2D::Identity();
  const Vector2 onScreen{r_mainlist.x + r_mainlist.width / 2, row.center().y + toScreen.y};
  if (r_mainlist.Contains(onScreen))
    newGameVisible = true;
  else if (onScreen.y < r_mainlist.y)
    newGameAbove = true;
  else
    newGameBelow = true;
}

void mainmenu::GuiNewGameArrows(bool above, bool below) {
  const float a = 0.04f * MR::MINAXIS();
  const float bob = std::sin(10 * platform::Time::time()) * a * 0.02f;
  const float x = r_mainlist.x + r_mainlist.width / 2 - 2 * a;
  Gui::color = kNewGameArrowTint;
  if (above) Gui::DrawTexture({x, r_mainlist.y + a - a / 2 + bob, 4 * a, a}, LAZY::t2d_new_game_up());
  if (below) Gui::DrawTexture({x, r_mainlist.yMax() - a - a / 2 + bob, 4 * a, a}, LAZY::t2d_new_game_down());
  Gui::color = Color::White();
}

void mainmenu::GuiDetails() {
  const Rect d{r_appdetails.x, r_appdetails.yMax() - 0.15f * r_appdetails.width, r_appdetails.width,
               0.15f * r_appdetails.width};
  const float sh = ScreenHeight();
  if (SETTINGS::GetDetailsType() == DetailsType::ATTRACT) {
    if (attractMode && attractMode->ps) {
      const Rect label{r_appdetailtext.x, r_appdetailtext.y, r_appdetailtext.width, 0.05f * sh};
      // The blinking label's dark half draws a blank in its place: a frame that keeps its draws redraws only the
      // label's pixels, where one with a draw fewer would be drawn whole.
      const bool lit = platform::Time::time() - std::floor(platform::Time::time()) < 0.5f;
      if (attractMode->ShowsBestRun())
        Gui::Label(label, attractMode->bestRunLabel, OurStyles::LABELCJ(12));
      else
        Gui::Label(label, lit ? "Attract Mode" : " ", OurStyles::LABELCJ(12));
      Rect picture = r_appdetailtext;
      picture.y += 0.06f * sh;
      // Widened on a landscape screen, but never past the details panel's right edge onto the margin.
      if (MR::LS())
        picture.width = std::min(1.7f * picture.width, r_appdetails.xMax() - picture.x - (picture.x - r_appdetails.x));
      // A tall game made that wide would run over PLAY!: it is kept above the hint strip, narrower.
      const PresentationSurface2& ps = *attractMode->ps;
      const float room = d.y - picture.y;
      if (ps.width > 0 && picture.width * static_cast<float>(ps.height) / static_cast<float>(ps.width) > room)
        picture.width = std::max(0.0f, room) * static_cast<float>(ps.width) / static_cast<float>(ps.height);
      ps.GuiRender(picture, MR::LS());
    }
    if (configure::IsTV())
      GuiCommonTVAttractModeButtons(d);
    else
      Gui::Label(d, "Tap above for game details", OurStyles::LABELCJ(9));
  } else {
    if (Zelk2DGame* game = currentgame()) {
      Gui::Label(r_appdetailtext, game->appdetailtext(), OurStyles::LABELULX(12));
      Gui::Label(r_appdetailtext, game->statistics1(), OurStyles::LABELURX(10));
    }
    if (configure::IsTV())
      GuiCommonTVAttractModeButtons(d);
    else
      Gui::Label(d, "Tap above for attract mode", OurStyles::LABELCJ(9));
  }
  if (InvisibleButton(r_appdetails)) SETTINGS::SetDetailsType(static_cast<int>(SETTINGS::GetDetailsType()) + 1);
}

void mainmenu::GuiPlayAndOptions() {
  Gui::color = Color::White();
  Gui::matrix = platform::Matrix2D::Identity();
  UIEffects::Wiggle(r_play());
  if (Gui::Button(r_play(), "PLAY!", OurStyles::LABELCJ(28))) ProceedToPlay();
  Gui::matrix = platform::Matrix2D::Identity();
  if (Gui::Button(r_options, "OPTIONS", OurStyles::LABELCJ(20))) ProceedToOptions();
}

// The links as plain function pointers in a fixed array: the row is drawn every frame without allocating.
void mainmenu::GuiSocial() {
  struct Link {
    const LAZY::Picture& (*icon)();
    void (*open)();
  };
  std::array<Link, 3> links{};
  size_t count = 0;
  if (OnIOS()) {
    links[count++] = {&LAZY::t2d_gamecenter,
                      [] { HighScoreSocial::AuthenticateAndShowLeaderboardUIForSKU(dispatcher1::currentgamesku()); }};
  }
  links[count++] = {&LAZY::t2d_facebook, [] { platform::Device::OpenURL(platform::AppSettings::Get("FacebookPageURL")); }};
  links[count++] = {&LAZY::t2d_twitter, [] { platform::Device::OpenURL(platform::AppSettings::Get("TwitterPageURL")); }};
  for (size_t i = 0; i < count; ++i) {
    const Rect slot = r_social_n(static_cast<int>(i));
    if (InvisibleButton(slot)) {
      AUDIO::PlayAccept();
      links[i].open();
    }
    Gui::DrawTexture(slot, links[i].icon());
  }
}

void mainmenu::GuiDividers() {
  const float t = kDividerThickness;
  const float sw = ScreenWidth();
  auto line = [](const Rect& r) { ColorRect(r, kDividerTint); };
  line({0, r_title.yMax(), sw, t});
  line({r_play().x, r_play().y - t, r_play().width, t});
  line({r_mainlist.xMax() - t, r_mainlist.y, t, MR::B() - r_mainlist.y});
  if (MR::TALL()) {
    line({0, r_title.y - t, sw, t});
    line({0, ScreenHeight() - r_title.y, sw, t});
  }
  if (!configure::IsTV()) {
    line({r_options.x, r_options.y - t, r_options.width, t});
    line({r_social().x, r_social().y - t, r_social().width, t});
  }
}

// The TV's second column: the AUDIO step and the maker's other games, reached with a press to the left.
void mainmenu::GuiTVMainmenuOptions() {
  const Rect first = MR::FR(0.01f, 0.2f, 0.2f, 0.08f);
  auto row = [&](int n) {
    return Rect{first.x, first.y + 1.1f * static_cast<float>(n) * first.height, first.width, first.height};
  };
  ColorRect(row(0), grayish());
  Gui::Label(row(0), "OPTIONS", OurStyles::LABELCJ(20));
  ColorRect(row(1), Color::Black());
  ColorRect(row(2), Color::Black());
  if (InOptionsList()) ColorRect(r_tvcursor_actual, ColorSchemes::GetCursorBG());
  for (int option = 0; option < TVOptions_MAXIMUM; ++option) {
    const Rect r = row(option + 1);
    if (InOptionsList() && option == TVOptions_Cursor) {
      r_tvcursor_desired = r;
      const Vector2 c = r_tvcursor_actual.center();
      if (c.x == 0 && c.y == 0) r_tvcursor_actual = r;
    }
    const std::string text = option == TVOptions_AUDIO ? std::string("AUDIO:\n") + CurrentVolumeName()
                                                       : std::string("CHECK OUT MY\nOTHER GAMES!");
    Gui::Label(r, text, OurStyles::LABELCJ(10));
  }
  if (InOptionsList()) GuiGlyphRow(row(3), {CTRLR::UP, CTRLR::DOWN, CTRLR::A, CTRLR::RIGHT});
}

// Four controller glyphs side by side, one r.height apart, centred on r: which buttons a TV player presses here.
void mainmenu::GuiGlyphRow(const Rect& r, const std::array<int, 4>& glyphs) {
  const Vector2 c = r.center();
  for (size_t i = 0; i < glyphs.size(); ++i)
    CTRLR::GuiControllerButton({c.x + (static_cast<float>(i) - 1.5f) * r.height, c.y}, glyphs[i]);
}

// On a TV the details strip says which buttons move through the list, while the list has the focus.
void mainmenu::GuiCommonTVAttractModeButtons(const Rect& d) {
  if (!InGameList()) return;
  GuiGlyphRow({d.x, d.y - d.height / 2, d.width, 1.5f * d.height}, {CTRLR::LEFT, CTRLR::UP, CTRLR::DOWN, CTRLR::A});
}

}  // namespace qb
