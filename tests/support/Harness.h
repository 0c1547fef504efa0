// Harness.h -- boots the engine headless for a test: screen size, device class, platform kind, fixed frame
// step, resource root and a fresh data folder; steps frames, reads pixels and takes screenshots.
// Input injection and GUI queries live beside it as free functions taking a Harness& (HarnessInput.h, GuiQuery.h).
#pragma once

#include <functional>
#include <string>

#include "platform/Types.h"
#include "platform/device/Device.h"
#include "platform/scene/Engine.h"

#ifndef QB_TEST_RESOURCES_DIR
#define QB_TEST_RESOURCES_DIR "resources"
#endif

namespace qb::testing {

// Where the harness points the three server settings: a port nothing listens on, so a request is refused.
inline constexpr const char* kNoServer = "http://127.0.0.1:1/";
// Points every server setting (each base address: content, scores, events) at base.
void UseServer(const std::string& base);

struct HarnessOptions {
  int width = 1280, height = 720;
  std::string device = "pc";  // the device class as --device gives it: tv, pc or touch
  platform::PlatformKind platform = platform::PlatformKind::LinuxPlayer;
  float fixedDt = 1.0f / 60;
  std::string resourcesRoot = QB_TEST_RESOURCES_DIR;
  std::string dataDir = {};  // empty: a fresh temporary folder, removed when the harness goes
};

class Harness {
 public:
  // Resets every subsystem's static state, then starts a headless engine with these options.
  explicit Harness(HarnessOptions options = {});
  ~Harness();  // tears the scene down (OnApplicationQuit, OnDisable, OnDestroy), resets static state again
  Harness(const Harness&) = delete;
  Harness& operator=(const Harness&) = delete;

  platform::Engine& engine() { return engine_; }
  const HarnessOptions& options() const { return options_; }
  const std::string& dataDir() const { return dataDir_; }

  void LoadScene(const std::string& name);  // requests the load and steps one frame, so the scene is built
  void Step(int frames = 1);                // whole frames of fixedDt each
  // Runs fn once at step 2 of the next frame, after the SDL events and before Input::EndEvents: the moment
  // injected input belongs to a frame.
  void OnNextEvents(std::function<void()> fn);

  // The presented frame: pixel (x, y) from the top-left, x right, y down; and the frame as a PNG.
  platform::Color32 PixelAt(int x, int y) const { return engine_.PixelAt(x, y); }
  bool Screenshot(const std::string& path) { return engine_.Screenshot(path); }
  void Resize(int width, int height) { engine_.Resize(width, height); }

 private:
  HarnessOptions options_;
  std::string dataDir_;
  bool ownsDataDir_ = false;
  platform::Engine engine_;
  std::vector<std::function<void()>> nextEvents_;
  int hookId_ = 0;
};

}  // namespace qb::testing
