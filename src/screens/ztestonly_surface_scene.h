// ztestonly_surface_scene.h -- what the two presentation-surface developer scenes share: the current game run at
// its own step rate with the keyboard as in play, a camera framing the surface beside a panel of its settings,
// the NEXT GAME and ZOOM buttons, and back to the options screen. Each scene builds and feeds its own surface.
#pragma once

#include <string>
#include <vector>

#include "platform/Types.h"
#include "platform/scene/Component.h"

namespace qb {

class PresentationSurfaceBase;
class Zelk2DGame;

/*
 * A test run is not play: the game starts without the player's data block and the answers' "appevent:"
 * items are dropped, so nothing is counted, saved over the player's table or sent to a server. Everything
 * else in the answers (sounds, messages, palettes, step rate) is carried out as on the play screen.
 */
class ztestonly_surface_scene : public platform::Component {
 public:
  static constexpr int kZoomSteps = 4;  // 1x to 4x

  void Start() override;
  void Update() override;
  void OnGUI() override;
  void OnDestroy() override;  // the game is told it lost, as when play ends

  // What the panel shows, for tests.
  const Zelk2DGame* game() const { return game_; }  // null without a current game
  int steps() const { return steps_; }
  int zoom() const { return zoom_; }
  PresentationSurfaceBase* surface() const { return surface_; }
  std::vector<std::string> Lines() const;  // the panel's lines, common first

 protected:
  virtual PresentationSurfaceBase* BuildSurface(int width, int height) = 0;
  virtual void PresentFrame() = 0;                          // after each game step
  virtual std::vector<std::string> SurfaceLines() const = 0;  // the surface's own settings
  virtual void GuiExtras(platform::Rect panel, float& y) { (void)panel, (void)y; }  // below the lines
  // A button in the scene's row (after NEXT GAME and ZOOM); true on the pass it is pressed.
  bool RowButton(int slot, const std::string& text);
  static constexpr int kOwnSlots = 2;  // the slots the shared buttons take

 private:
  void StartGame();
  void NextGame();
  void Step();
  void FitCamera();
  platform::Rect PanelRect() const;    // where the lines go
  platform::Rect PictureRect() const;  // where the surface is framed

  Zelk2DGame* game_ = nullptr;
  PresentationSurfaceBase* surface_ = nullptr;  // owned by the scene; rebuilt for each game
  int steps_ = 0;
  int zoom_ = 1;
  float pending_ = 0;  // seconds not yet turned into a step
  platform::Vector2 fittedFor_;  // the screen size the camera was last fitted to
};

}  // namespace qb
