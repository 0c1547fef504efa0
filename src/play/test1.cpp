// test1.cpp -- the play scene's start sequence, camera rig, per-frame loop with its step timing, pausing,
// labels and the data block saved as it changes and when the scene ends. The input mapping it calls is in test1_input.cpp.
#include "play/test1.h"

#include <algorithm>
#include <cmath>
#include <exception>

#include "audio/AUDIO.h"
#include "bridge/KeptRound.h"
#include "bridge/dispatcher1.h"
#include "bridge/RunJournal.h"
#include "input/MyInput.h"
#include "input/configure.h"
#include "input/keycodemapping.h"
#include "online/AppEventHelper.h"
#include "persistence/SETTINGS.h"
#include "persistence/Statistics.h"
#include "platform/device/Device.h"
#include "platform/device/Screen.h"
#include "platform/gui/Gui.h"
#include "platform/input/Input.h"
#include "platform/io/Log.h"
#include "platform/render/Camera.h"
#include "platform/scene/SceneManager.h"
#include "platform/scene/SceneObject.h"
#include "platform/scene/StaticState.h"
#include "platform/scene/Time.h"
#include "play/STATE.h"
#include "presentation/PresentationSurface1.h"
#include "presentation/PresentationSurface2.h"
#include "touch/UIButtonFactory.h"
#include "ui/ColorSchemes.h"
#include "ui/DrawTextures.h"
#include "ui/MR.h"
#include "ui/OurStyles.h"
#include "ui/OrientationChangeSensor.h"
#include "ui/SlidingMessage.h"

namespace qb {

using platform::Log::Info;
using platform::SceneObject;
using platform::Vector2;
using platform::Vector3;

namespace {

constexpr const char* kMainMenuScene = "mainmenu";

[[maybe_unused]] const bool registered = platform::RegisterStaticReset([] { test1::state = {}; });

bool ScreenIsLandscape() { return platform::Screen::width() > platform::Screen::height(); }

// The game resolution as whole pixels; the catalogue answers 160 × 160 for a game without one.
void GameSize(int& gw, int& gh) {
  const Vector2 r = dispatcher1::currentgameresolution();
  gw = static_cast<int>(r.x);
  gh = static_cast<int>(r.y);
}

}  // namespace

test1::State test1::state;

void test1::BuildScene() { SceneObject::Create("test1")->AddComponent<test1>(); }

void test1::SetWaitStateTime(int msec) { PendingWaitStateTime += static_cast<float>(msec) / 1000.0f; }

// ---- Start ----

// The session's journal starts before the first call into the library, so a replay gives the library what
// this session gives it, from TESTING1 on.
void test1::BeginJournal() {
  const Zelk2DGame* game = dispatcher1::currentgame();
  const configure* device = configure::Instance();
  RunJournal::Begin({.libraryBuild = RunJournal::LibraryBuild(),
                     .shellVersion = platform::Device::appVersion(),
                     .device = !device ? "" : device->TV ? "tv" : device->PC ? "pc" : "touch",
                     .width = platform::Screen::width(),
                     .height = platform::Screen::height(),
                     .sku = game ? game->appsku : ""});
}

void test1::Start() {
  if (state.runToWatch) {
    StartWatching();
    return;
  }
  Zelk2DGame* game = dispatcher1::currentgame();
  // Before any answer is carried out: a kept round's replay labels the keys and moves the camera.
  UIButtonFactory::ResetKeyLabelsToDefault();
  dispatcher1::ResetCamera();
  const bool resumed = game && dispatcher1::IsSuspendable() && GoOnWithKeptRound(game->appsku);
  if (!resumed) {
    BeginJournal();
    Info("test1: " + dispatcher1::entrypoint2(D1OP2::TESTING1, "test1 is testing..."));  // under the controller's name
  }
  if (!game) {
    platform::Log::Error("PLAY: no current game, so nothing to play");
    STATE::running = false;
    return;
  }
  dispatcher1::entrypoint1(D1OP1::SETLANDSCAPE, ScreenIsLandscape() ? 1 : 0);

  PendingWaitStateTime = 0;
  keycodemapping::LoadKeyCodes();
  STATE::currentTest1 = this;
  AUDIO::Purge();
  SlidingMessage::Reset();
  STATE::running = true;
  // The world pass is unlit, so the white ambient light of the play scene needs nothing here.

  if (!resumed) {
    dispatcher1::entrypoint1(D1OP1::SETGAMENO, game->gameno());
    Info(dispatcher1::entrypoint1(D1OP1::SETRESOLUTION, game->whichResolution()));
  }

  BuildPresentationAndCamera();
  numTouches = numTouchesQualifyingForPause = 0;

  if (!resumed) ResetAndInitializeAppWithDataAndParameters();

  UIButtonFactory::MakeAppropriateControls();

  STATE::DispatchOP1AndProcessResults(D1OP1::GAIN, 0);
  if (resumed) {
    PresentPicture();  // the picture the round was left at, held as after the pause menu's resume
    UpdateCameraFollowing(true);  // the view where the round has it, not panning there from the middle
    temporarilyDeactivateTouches = kResumeFreezeSeconds;
  }

  Statistics::TallySingleLaunch(game->appsku);
  ColorSchemes::SetCameraBackground(SETTINGS::BGColorNo());
  if (createSideButtons) t1sb = createSideButtons(*this);
  started_ = true;
}

// The round left unfinished when this game was last played: the library is given its journal again, headless and
// without drawing but the last picture, so the game stands at the step it was left at with the same score, lives,
// positions and random draws; the shell takes up what the answers left (playing, key labels, palette, step rate,
// camera), and the journal goes on. False when there is no such round (also for one that could not be read).
bool test1::GoOnWithKeptRound(const std::string& sku) {
  const std::optional<RunJournal::Parsed> round = KeptRound::Start(sku);
  if (!round) return false;
  RunJournal::Continue(*round);
  const RunOutcome outcome = RunJournal::Replay(*round, STATE::process_lasting_results);
  Info("JOURNAL: went on with the kept round of " + sku + " at step " + std::to_string(outcome.frames));
  return true;
}

/*
 * The data block goes to the library two characters a byte: (first - 'A') × 16 + (second - 'a'); the game
 * record has checked that it is letter text. A block the game does not give back as it was sent is one it
 * refused (a failed checksum) and replaced by a fresh table: the file is kept aside before that is saved.
 */
void test1::ResetAndInitializeAppWithDataAndParameters() {
  Info("ResetAndInitializeAppWithDataAndParameters();");
  dispatcher1::entrypoint1(D1OP1::RESET, 1);
  dispatcher1::entrypoint2(D1OP2::CLEAR_PARAMS, nullptr);
  Zelk2DGame* game = dispatcher1::currentgame();
  const std::optional<std::string> block = game ? game->GetDataBlock() : std::nullopt;
  if (block && !block->empty()) {
    Info("Found datablock of length " + std::to_string(block->size() / 2) + "... sending");  // in bytes
    dispatcher1::entrypoint1(D1OP1::REWINDDATA, 0);
    for (size_t i = 0; i + 1 < block->size(); i += 2)
      dispatcher1::entrypoint1(D1OP1::WRITE1DATA, ((*block)[i] - 'A') * 16 + ((*block)[i + 1] - 'a'));
    Info("Datablock has been sent.");
    if (dispatcher1::entrypoint1(D1OP1::GETDATA, 0) != *block) game->KeepDamagedDataBlock("was not taken back by the game");
  } else {
    Info("No datablock found.");
  }
  dispatcher1::SendConfigurationParameters();
}

// ---- Surface and camera ----

/*
 * The rig: Anchor2 ⟵ Anchor1 (the follower) ⟵ the camera (the size controller), all starting where the
 * camera stands, 10 units in front of the surface. Zooming lowers the camera inside Anchor1 while widening
 * its view by the same amount, so the top of the view stays put; following moves Anchor1.
 */
void test1::BuildPresentationAndCamera() {
  int gw = 0, gh = 0;
  GameSize(gw, gh);
  LastLS = ScreenIsLandscape();
  const Zelk2DGame* game = dispatcher1::currentgame();
  if (game && game->usesTextMode()) {
    ps1 = PresentationSurface1::Create(gw, gh);
    psb = ps1;
  } else {
    ps2 = PresentationSurface2::Create(gw, gh);
    psb = ps2;
  }
  TheTopEdge = SceneObject::Create("TheTopEdge");
  TheTopEdge->transform().SetParent(&psb->transform(), false);
  TheTopEdge->transform().localPosition = {0, 5, 0};
  TheBottomEdge = SceneObject::Create("TheBottomEdge");
  TheBottomEdge->transform().SetParent(&psb->transform(), false);
  TheBottomEdge->transform().localPosition = {0, -5, 0};

  const float u = BaseHalfHeight();
  theMainCamera = platform::Camera::main();
  if (!theMainCamera) {
    SceneObject* object = SceneObject::Create("Main Camera");
    theMainCamera = object->AddComponent<platform::Camera>();
  }
  theMainCamera->orthographicSize = u;
  SceneObject* cameraObject = theMainCamera->sceneObject();
  cameraObject->transform().SetParent(nullptr, false);
  cameraObject->transform().localPosition = {0, 0, -10};
  referenceOrthoSize = u;
  SceneObject* anchor2 = SceneObject::Create("Anchor2");
  SceneObject* anchor1 = SceneObject::Create("Anchor1");
  anchor2->transform().localPosition = cameraObject->transform().position();
  anchor1->transform().SetParent(&anchor2->transform(), false);
  cameraObject->transform().SetParent(&anchor1->transform(), false);
  cameraObject->transform().localPosition = {};
  CameraSizeController = &cameraObject->transform();
  CameraCameraFollower = &anchor1->transform();
  cameraObject->name += " - CameraSizeController";
  anchor1->name += " - CameraCameraFollower";
  CameraOffsetAccumulator = {};

  PlaceSurface(u);
  STATE::SetPresentationVerticalLimits(0, 100);
  DriveCameraSizeModifier();
  OrientationChangeSensor::Create(sceneObject(), [this] { RefitToScreen(); });
}

// A window resized within its orientation: the picture is fitted and placed for the new shape. (A turn
// restarts the scene instead; Update sees it first.)
void test1::RefitToScreen() {
  referenceOrthoSize = BaseHalfHeight();
  PlaceSurface(referenceOrthoSize);
  DriveCameraSizeModifier();
}

// The camera's half-height before any zoom, by the device class and the screen's and the game's shapes.
float test1::BaseHalfHeight() const {
  int gw = 0, gh = 0;
  GameSize(gw, gh);
  const float SW = static_cast<float>(platform::Screen::width());
  const float SH = static_cast<float>(platform::Screen::height());
  const float fw = static_cast<float>(gw), fh = static_cast<float>(gh);
  float r = psb->PlaneWidth() * SH / SW * 0.5f;
  if (fw * SH < SW * fh) r = r * SW * fh / (fw * SH);
  if (configure::HasTouch()) {
    if (LastLS) return 5;
    const float A = MR::H() - SW / 2.4f;  // what the touch controls leave above them
    const float P = MR::W() * fh / fw;
    return P > A ? r * P / A : r;
  }
  return SW * fh < fw * SH ? fw * 5 * SH / (SW * fh) : 5;
}

// Touch devices put the picture's top edge at the top of the view, below the top offset; others centre it.
// The surface's rest height is 0, so placing it again for a new screen size starts from there.
void test1::PlaceSurface(float u) {
  Vector3 p = psb->transform().localPosition;
  p.y = 0;
  if (configure::HasTouch()) {
    const float SH = static_cast<float>(platform::Screen::height());
    p.y += u - 5;
    p.y -= 2 * u * MR::YS() / SH;
  }
  psb->transform().localPosition = p;
}

void test1::DriveCameraSizeModifier() {
  if (!theMainCamera || !CameraSizeController) return;
  const Zelk2DGame* game = dispatcher1::currentgame();
  const int g = game && configure::HasTouch() && ScreenIsLandscape() ? game->LandscapeZoomSize() : 0;
  const float drop = LinearReductionPerSizeStep * static_cast<float>(g);
  CameraSizeController->localPosition = {0, -drop, 0};
  theMainCamera->orthographicSize = referenceOrthoSize + drop;
  const float top = theMainCamera->WorldToScreenPoint(TheTopEdge->transform().position()).y;
  const float bottom = theMainCamera->WorldToScreenPoint(TheBottomEdge->transform().position()).y;
  STATE::SetPresentationVerticalLimits(top, bottom);
}

void test1::ToggleSize() {
  Zelk2DGame* game = dispatcher1::currentgame();
  if (!game) return;
  game->SetLandscapeZoomSize((game->LandscapeZoomSize() + 1) % maxSizes);
  DriveCameraSizeModifier();
}

void test1::ToggleCameraFollowing() {
  if (Zelk2DGame* game = dispatcher1::currentgame()) game->SetEnableCameraFollowing(!game->EnableCameraFollowing());
}

// Following happens only on a touch device in landscape, where the zoom can leave the game larger than the view.
// snap puts the view on its target at once, as the game's snap bit does.
void test1::UpdateCameraFollowing(bool snap) {
  if (!CameraCameraFollower || !configure::HasTouch() || !ScreenIsLandscape()) return;
  const Zelk2DGame* game = dispatcher1::currentgame();
  if (STATE::playing && game) {
    int gw = 0, gh = 0;
    GameSize(gw, gh);
    Vector3 target{};
    if (game->UsesCameraFollowCommands && game->EnableCameraFollowing() && gh > 0)
      target = Vector3{dispatcher1::LastCameraX - gw * 0.5f, -(dispatcher1::LastCameraY - gh * 0.5f), 0} *
               (6.0f / static_cast<float>(gh));
    if (snap || dispatcher1::LastCameraArg & dispatcher1::CAMERACONTROL_ARG_SNAP) {
      CameraOffsetAccumulator = target;
    } else {
      // Past one the step would overshoot the target (and swing ever wider) on a slow frame.
      const float k = std::min(1.0f, platform::Time::deltaTime() * CameraSnappiness);
      CameraOffsetAccumulator = CameraOffsetAccumulator + (target - CameraOffsetAccumulator) * k;
    }
  } else {
    CameraOffsetAccumulator = {};
  }
  CameraCameraFollower->localPosition = CameraOffsetAccumulator;
}

// ---- The frame ----

void test1::Update() {
  if (!started_) return;
  if (ScreenIsLandscape() != LastLS) {
    if (watchRun_) WatchNext(*watchRun_);  // a watched run starts again in the new shape
    STATE::GotoScene(std::string(kSceneName));  // the game restarts from the block saved on the way out
    return;
  }
  if (Watching()) {
    WatchFrame();
    return;
  }
  if (!STATE::running || !STATE::playing) FlushPlayTime();
  if (!STATE::running) return;
  NoteTypedCharacter();  // what is typed while paused belongs to the pause, not to the game
  if (temporarilyDeactivateTouches > 0) {
    temporarilyDeactivateTouches -= platform::Time::deltaTime();
    return;
  }
  if (EscapePressed()) {
    PauseTheGame(false);
    return;
  }
  UpdateUnicode();
  UpdateMouseAndTouchIntoSurfaceTouchList();
  if (configure::ReadsController()) {
    UpdateOndoInput();
    MapOndoInputToUserIntents();
  }
  SendAnalogInputChannels();
  if (numTouchesQualifyingForPause == 3) {
    PauseTheGame(false);
    return;
  }
  if (StepDue()) GameStep();
  SaveChangedDataBlock();
  KeptRound::Tick(platform::Time::unscaledDeltaTime());
}

// A second of play at most between a change of the game's block (initials entered, progress) and the disk.
void test1::SaveChangedDataBlock() {
  blockCheckSeconds_ += platform::Time::unscaledDeltaTime();
  if (blockCheckSeconds_ < kBlockCheckSeconds) return;
  blockCheckSeconds_ -= kBlockCheckSeconds;
  Zelk2DGame* game = dispatcher1::currentgame();
  if (game && game->SaveChangedDataBlock()) FlushPlayTime();
}

bool test1::EscapePressed() const {
  if ((configure::IsPC() || platform::Device::isEditor()) && platform::Input::GetKeyDown(platform::KeyCode::Escape)) return true;
  const MyInput* input = configure::ReadsController() ? MyInput::Instance() : nullptr;
  return input && input->ButtonEscapeDown();
}

bool test1::StepDue() {
  const float d = 1.0f / static_cast<float>(dispatcher1::currentframerate());
  gameTime += platform::Time::deltaTime();
  if (gameTime < d) return false;
  gameTime -= d;  // at most one step a frame: a backlog is worked off one step per frame
  if (STATE::playing && !Watching()) SessionPlaytime += d;
  if (PendingWaitStateTime > 0) {
    PendingWaitStateTime -= d;
    if (PendingWaitStateTime > 0) return false;
    PendingWaitStateTime = 0;
  }
  return true;
}

void test1::GameStep() {
  UpdateSingleSurfaceTouch();
  UpdateMapKeyboardToHardKeys();
  SendAndClearHardKeys();
  if (STATE::running) {
    DrawTextures::Instance()->Clear();  // what the game drew lasts one step unless it asks again
    STATE::DispatchOP1AndProcessResults(D1OP1::ONEFRAME, 0);
  }
  PresentPicture();
  UpdateCameraFollowing();
}

void test1::PresentPicture() {
  try {
    if (ps1) ps1->PresentGameFrame(STATE::playing);
    if (ps2) ps2->PresentGameFrame();
  } catch (const std::exception& e) {
    platform::Log::Error(std::string("PLAY: the game's picture could not be fetched: ") + e.what());
  }
}

// ---- Pausing ----

void test1::PauseTheGame(bool suspendImmediately) {
  StopRunning();
  if (suspendImmediately && platform::SceneRegistry::Contains(kMainMenuScene)) {
    STATE::GotoScene(std::string(kMainMenuScene));
    return;
  }
  // Without a main menu to go back to, an immediate suspension pauses like any other, so play can resume.
  if (STATE::currentTest1Paused) return;
  AUDIO::PlayAccept();
  if (attachPauseMenu) attachPauseMenu(sceneObject());
}

void test1::StopRunning() {
  const std::string sku = dispatcher1::currentgamesku();
  if (STATE::running && !sku.empty()) AppEventHelper::PauseLostFocus(sku);
  FlushPlayTime();
  STATE::running = false;
}

void test1::FlushPlayTime() {
  if (SessionPlaytime <= 0) return;
  const std::string sku = dispatcher1::currentgamesku();
  if (!sku.empty()) Statistics::TallySecondsPlayed(sku, SessionPlaytime);
  SessionPlaytime = 0;
}

void test1::OnApplicationPause(bool) {
  if (Watching())
    SetWatchPaused(true);
  else if (started_)
    PauseTheGame(false);
}

void test1::OnApplicationFocus(bool) {
  if (Watching())
    LeaveWatching();
  else if (started_)
    PauseTheGame(true);
}

// The app is going: what leaving play does, without a pause to show or a scene to load.
void test1::OnApplicationQuit() {
  if (started_ && !Watching()) StopRunning();
}

void test1::OnDestroy() {
  if (STATE::currentTest1 == this) STATE::currentTest1 = nullptr;
  STATE::CurrentUIButtons = nullptr;  // the touch controls go with the scene: the next play screen must not reuse them
  STATE::running = false;  // play is over however it ended; the menus' escape rules must not see a game
  KeptRound::KeepNow();    // before LOSE, which abandons the round in the library: the journal ends before it
  RunJournal::End();
  if (!started_ || !enabled()) return;
  if (Watching()) {  // the library's table is the watched run's: it is not the player's to save
    Info(dispatcher1::entrypoint1(D1OP1::LOSE, 0));
    return;
  }
  FlushPlayTime();
  Info(dispatcher1::entrypoint1(D1OP1::LOSE, 0));
  if (Zelk2DGame* game = dispatcher1::currentgame()) game->SaveDataBlockNow();
}

// ---- GUI ----

void test1::OnGUI() {
  if (!started_ || Watching()) return;
  const float SW = static_cast<float>(platform::Screen::width());
  const float SH = static_cast<float>(platform::Screen::height());
  if (configure::IsPC()) return;
  if (!ScreenIsLandscape() && TheBottomEdge && theMainCamera) {
    const float bottom = theMainCamera->WorldToScreenPoint(TheBottomEdge->transform().position()).y;
    platform::Gui::color = STATE::playing ? platform::Color{0.3f, 0.4f, 0.5f, 1} : platform::Color::White();
    platform::Gui::Label({0, SH - bottom, SW, 0.04f * SH}, "three-finger-tap above to pause", OurStyles::LABELCJ(10));
  }
  if (STATE::DebugModeEnabled && !STATE::playing) {
    platform::Gui::color = platform::Color::White();
    platform::Gui::Label({0.3f * SW, 0.96f * SH, 0.1f * SW, 0.04f * SH},
                         "fps:" + std::to_string(dispatcher1::apparentFrameRate), OurStyles::LABELRJ(12));
  }
}

}  // namespace qb
