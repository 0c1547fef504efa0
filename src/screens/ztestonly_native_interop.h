// ztestonly_native_interop.h -- developer scene that exercises the game library on its own: loads it (or shows
// why it could not), shows its version, game count and game 0's metadata, and runs game 0 at 30 Hz through
// the colour renderer. Not reachable from the menus; start it with the scene's name.
#pragma once

#include <memory>
#include <string>

#include "platform/scene/Component.h"

namespace qb::platform {
class Texture2D;
}

namespace qb {

class ztestonly_native_interop : public platform::Component {
 public:
  static constexpr const char* kSceneName = "ztestonly_native_interop";
  static constexpr float kStepSeconds = 1.0f / 30;
  static constexpr int kMaxStepsPerFrame = 3;  // a stalled frame catches up a little, not without bound

  static void BuildScene();                   // the scene registry's builder
  static ztestonly_native_interop* Create();  // the scene object and this component

  void Start() override;
  void Update() override;
  void OnGUI() override;

  // What the scene shows, for tests and for the labels.
  const std::string& status() const { return status_; }      // the loaded file, or the loader's error text
  const std::string& version() const { return version_; }    // GETVERSION's answer
  int gameCount() const { return gameCount_; }
  const std::string& metadata() const { return metadata_; }  // GETAPPNAME for game 0
  int steps() const { return steps_; }
  int frameWidth() const { return frameWidth_; }
  int frameHeight() const { return frameHeight_; }
  const std::shared_ptr<platform::Texture2D>& frame() const { return frame_; }

 private:
  void ProbeLibrary();
  void StartGameZero();
  void Step();

  bool running_ = false;  // game 0 is set up and the renderer has not failed
  std::string status_;
  std::string version_;
  int gameCount_ = 0;
  std::string metadata_;
  int frameWidth_ = 160, frameHeight_ = 160;
  int steps_ = 0;
  float pending_ = 0;  // unscaled seconds not yet turned into steps
  std::shared_ptr<platform::Texture2D> frame_;
};

}  // namespace qb
