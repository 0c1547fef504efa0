// Test1SideButtons.h -- beside the picture on phones and tablets held in landscape: pause (top left), picture
// size and, for games that move the camera, camera following (top right). They fade when not used and keep
// their touches off the game. The play scene makes them when it starts (through the app's wiring).
#pragma once

#include <functional>

#include "platform/Types.h"
#include "platform/scene/Component.h"

namespace qb {

class Test1SideButtons : public platform::Component {
 public:
  static constexpr float AlphaLow = 0.3f;
  static constexpr float AlphaHigh = 1.0f;
  static constexpr float FadeRate = 1.0f;  // per second
  static constexpr float StayBrightTime = 2.0f;

  // A scene object "Test1SideButtons.Create();" with the component; it belongs to the current scene.
  static Test1SideButtons* Create(std::function<void()> PauseDelegate, std::function<void()> ToggleSizeDelegate,
                                  std::function<void()> ToggleCameraDelegate,
                                  std::function<bool()> GetThisGameUsesCameraFollow,
                                  std::function<bool()> GetCameraFollowEnabled);

  // Slot yPos of a column of squares a tenth of the full area wide, inset by 0.01 from its top-left corner
  // (top-right when rightSide). The pause menu puts its landscape leave button in slot (false, 0).
  static platform::Rect LSButtonRect(bool rightSide, int yPos);

  // Whether a pointer position (origin bottom left) lies on a button where it was last drawn; never on a TV or
  // PC, where the buttons are not drawn.
  bool CheckBlockedAll(platform::Vector2 pos) const;
  void BrightenAllButtons();

  std::function<void()> PauseDelegate, ToggleSizeDelegate, ToggleCameraDelegate;
  std::function<bool()> GetThisGameUsesCameraFollow, GetCameraFollowEnabled;
  platform::Rect r_pause, r_size, r_camera;  // GUI pixels; kept while hidden, empty at start
  float ButtonAlpha = AlphaHigh;
  float StayBrightTimer = 0;

  void Start() override;
  void Update() override;
  void OnGUI() override;
};

}  // namespace qb
