// ztestonly_surface_scene.cpp -- the surface scenes' game run, camera framing, settings panel and button row.
#include "screens/ztestonly_surface_scene.h"

#include <algorithm>
#include <exception>

#include "audio/AUDIO.h"
#include "bridge/dispatcher1.h"
#include "input/keycodemapping.h"
#include "persistence/SETTINGS.h"
#include "platform/device/Screen.h"
#include "platform/gui/Gui.h"
#include "platform/io/Log.h"
#include "platform/render/Camera.h"
#include "platform/scene/SceneObject.h"
#include "platform/scene/Time.h"
#include "play/STATE.h"
#include "play/test1.h"
#include "presentation/PresentationSurfaceBase.h"
#include "screens/Escape.h"
#include "screens/detail/DeveloperSceneLayout.h"
#include "screens/detail/TestRunAnswers.h"
#include "screens/options.h"
#include "ui/ColorSchemes.h"
#include "ui/DrawTextures.h"
#include "ui/LAZY.h"
#include "ui/MR.h"
#include "ui/OurStyles.h"

namespace qb {

namespace Gui = platform::Gui;
using platform::Rect;
using platform::Vector2;
using platform::Vector3;

namespace {

using devscene::Margin;
using devscene::RowRect;
using devscene::SH;
using devscene::SW;
using devscene::WithoutAppEvents;
// Runs the current game through the dispatcher and shows its frames on a surface that the derived
// scene builds and feeds. Start and NEXT GAME both lead to StartGame, which sets the game up and
// then asks for a surface. Update paces Step, which sends the keys, advances the game by one frame
// and has the derived scene present it. Clearing fittedFor_ is how a new surface or zoom asks
// Update to frame the camera again. A running game is sent LOSE before the next one starts and
// when the component is destroyed.
constexpr float kCameraDistance = 10;
constexpr int kFontSize = 10;

}  // namespace

void ztestonly_surface_scene::Start() {
  sceneObject()->AddComponent<Escape>();
  Escape::SetDestination(options::kSceneName);
  ColorSchemes::SetCameraBackground(SETTINGS::BGColorNo());
  keycodemapping::LoadKeyCodes();
  StartGame();
}

// The current game from scratch, as the attract demo starts one, on a new surface of its resolution.
void ztestonly_surface_scene::StartGame() {
  // The old surface goes before the game is looked up, so without a current game surface_ stays
  // null and Update does nothing.
  if (surface_) platform::Destroy(surface_->sceneObject());
  surface_ = nullptr;
  steps_ = 0;
  pending_ = 0;
  game_ = dispatcher1::currentgame();
  if (!game_) {
    platform::Log::Warning("DEVSCENE: no current game to show");
    return;
  }
  // RESET and GAIN carry no game number, so the game and its resolution are selected before them.
  dispatcher1::entrypoint1(D1OP1::SETGAMENO, game_->gameno());
  dispatcher1::entrypoint1(D1OP1::SETRESOLUTION, game_->whichResolution());
  dispatcher1::entrypoint1(D1OP1::RESET, 1);
  STATE::process_oneframe_results(WithoutAppEvents(dispatcher1::entrypoint1(D1OP1::GAIN, 0)));
  dispatcher1::ResetScreenTouchPosition();
  dispatcher1::SendConfigurationParameters();
  const Vector2 size = dispatcher1::currentgameresolution();
  surface_ = BuildSurface(static_cast<int>(size.x), static_cast<int>(size.y));
  // An empty size matches no real screen, so the next Update fits the camera to the new surface.
  fittedFor_ = {};
}

void ztestonly_surface_scene::NextGame() {
  const int count = dispatcher1::MaxGames();
  // Also guards the remainder below against division by zero.
  if (count == 0) return;
  // Sent before the index moves on, while the old game is still the current one.
  if (game_) dispatcher1::entrypoint1(D1OP1::LOSE, 0);
  // Wraps round: with 12 games, index 11 is followed by 0.
  dispatcher1::set_currentgameindex((dispatcher1::currentgameindex() + 1) % count);
  StartGame();
}

void ztestonly_surface_scene::Update() {
  if (!game_ || !surface_) return;
  if (fittedFor_.x != SW() || fittedFor_.y != SH()) FitCamera();
  // Read again on each frame, because a game's answers can change the step rate.
  const float d = 1.0f / static_cast<float>(dispatcher1::currentframerate());
  pending_ += platform::Time::deltaTime();
  if (pending_ < d) return;
  // At 30 steps a second d is about 0.033. A stall of 0.5 s runs one step and keeps 0.033 of the
  // remaining 0.467, so the next frame steps at once and the rest is dropped.
  pending_ = std::min(pending_ - d, d);  // one step a frame; a stalled frame is not worked off later
  Step();
}

void ztestonly_surface_scene::Step() {
  // The keys go out before ONEFRAME, so the step below already works with them.
  test1::UpdateMapKeyboardToHardKeys();
  test1::SendAndClearHardKeys();
  DrawTextures::Instance()->Clear();  // what the game drew lasts one step, as in play
  STATE::process_oneframe_results(WithoutAppEvents(dispatcher1::entrypoint1(D1OP1::ONEFRAME, 0)));
  try {
    PresentFrame();
  } catch (const std::exception& e) {
    platform::Log::Error(std::string("DEVSCENE: the game's picture could not be fetched: ") + e.what());
  }
  ++steps_;
}

/*
 * The camera shows the plane (10 units high, centred on the surface at the origin) as large as fits the
 * picture rectangle, times the zoom, centred on it. k is GUI pixels per world unit; GUI y grows downward.
 */
void ztestonly_surface_scene::FitCamera() {
  platform::Camera* camera = platform::Camera::main();
  if (!camera || !surface_) return;
  const Rect p = PictureRect();
  // The tighter direction decides: a 600 x 500 rectangle and a plane 10 units wide give min(60,
  // 50) = 50 pixels a unit, and 100 at 2x zoom.
  const float k = std::min(p.width / surface_->PlaneWidth(), p.height / PresentationSurfaceBase::NominalPlaneHeight) *
                  static_cast<float>(zoom_);
  // The rectangle can shrink to nothing on a tiny screen. Leaving before fittedFor_ is set makes
  // Update try again on the next frame.
  if (k <= 0) return;
  // The orthographic size is half the visible height in world units: 720 pixels at 50 a unit give
  // 7.2.
  camera->orthographicSize = SH() / (2 * k);
  // The surface stays at the origin and the camera moves the opposite way. A picture centre 200
  // pixels right of the screen's centre, at 50 a unit, puts the camera at x = -4. The y sign is
  // the other way round because GUI y grows downward.
  camera->sceneObject()->transform().SetPosition(
      {-(p.x + p.width / 2 - SW() / 2) / k, (p.y + p.height / 2 - SH() / 2) / k, -kCameraDistance});
  // Messages and game-drawn textures find the picture through these limits, as on the play screen.
  STATE::SetPresentationVerticalLimits(camera->WorldToScreenPoint({0, 5, 0}).y, camera->WorldToScreenPoint({0, -5, 0}).y);
  fittedFor_ = {SW(), SH()};
}

// Landscape puts the panel at the left with 34 % of the width; otherwise it lies across the top
// with 30 % of the height. PictureRect takes what is left, so a change here moves the picture too.
Rect ztestonly_surface_scene::PanelRect() const {
  const Rect row = RowRect(0);
  const float m = Margin(), top = row.y + row.height + m;
  if (SW() > SH()) return {m, top, 0.34f * SW(), SH() - top - m};
  return {m, top, SW() - 2 * m, 0.3f * SH()};
}

Rect ztestonly_surface_scene::PictureRect() const {
  const Rect panel = PanelRect();
  const float m = Margin();
  if (SW() > SH()) {
    const float x = panel.x + panel.width + m;
    return {x, panel.y, SW() - x - m, panel.height};
  }
  const float y = panel.y + panel.height + m;
  return {m, y, SW() - 2 * m, SH() - y - m};
}

std::vector<std::string> ztestonly_surface_scene::Lines() const {
  if (!game_) return {"No current game: choose one in the main menu, or start with --play SKU"};
  const Vector2 size = dispatcher1::currentgameresolution();
  std::vector<std::string> lines = {
      "Game: " + game_->appname + " (" + game_->appsku + "), game number " + std::to_string(game_->gameno()),
      "Frame: " + std::to_string(int(size.x)) + " x " + std::to_string(int(size.y)) + ", resolution " +
          std::to_string(game_->whichResolution() + 1) + " of " + std::to_string(game_->resolutions.size()),
      "Plane: " + std::to_string(surface_ ? surface_->PlaneWidth() : 0).substr(0, 5) + " x 10 units",
      "Step rate: " + std::to_string(dispatcher1::currentframerate()) + " a second, measured " +
          std::to_string(dispatcher1::apparentFrameRate),
      "Frames: " + std::to_string(steps_),
      "Zoom: " + std::to_string(zoom_) + "x",
  };
  for (std::string& line : SurfaceLines()) lines.push_back(std::move(line));
  lines.push_back("Keys as in play; Escape or BACK returns to the options");
  return lines;
}

bool ztestonly_surface_scene::RowButton(int slot, const std::string& text) {
  return Gui::Button(RowRect(slot + 1), text, OurStyles::BUTTONBASE(12));  // slot 0 is BACK's
}

void ztestonly_surface_scene::OnGUI() {
  const Rect panel = PanelRect();
  Gui::clickThrough = true;
  Gui::color = {0, 0, 0, 0.6f};  // a zoomed picture runs under the panel; the text stays readable
  Gui::DrawTexture(panel, LAZY::t2d_white32x32());
  Gui::clickThrough = false;
  Gui::color = platform::Color::White();
  const platform::GuiStyle& style = OurStyles::LABELULX(kFontSize);
  float y = panel.y;
  for (const std::string& line : Lines()) {
    // Measured at the panel's width, so a line that wraps pushes the following ones down instead
    // of being overdrawn.
    const float h = Gui::CalcHeight(line, style, panel.width);
    Gui::Label({panel.x, y, panel.width, h}, line, style);
    y += h;
  }
  GuiExtras(panel, y);
  if (RowButton(0, "NEXT GAME")) {
    AUDIO::PlayAccept();
    // Done after the panel is drawn, so this pass still shows the old game's lines. A derived
    // OnGUI that goes on after this one already meets the new surface.
    NextGame();
  }
  if (RowButton(1, "ZOOM")) {
    AUDIO::PlayAccept();
    // Runs 1, 2, 3, 4 and back to 1, since 4 % 4 + 1 is 1.
    zoom_ = zoom_ % kZoomSteps + 1;
    fittedFor_ = {};
  }
}

void ztestonly_surface_scene::OnDestroy() {
  if (game_) dispatcher1::entrypoint1(D1OP1::LOSE, 0);
}

}  // namespace qb
