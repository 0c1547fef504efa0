// Engine.h -- the app loop: start-up of SDL and the renderer (windowed or headless), one frame in a fixed
// order, presenting only frames that changed, pacing, screenshots, resizing and quitting. main.cpp and the test
// harness own the one Engine of a run.
#pragma once

#include <functional>
#include <memory>
#include <optional>
#include <string>
#include <vector>

#include <SDL_rect.h>

#include "platform/Types.h"
#include "platform/input/InputRecording.h"
#include "platform/render/Backdrop.h"
#include "platform/render/FrameRecord.h"
#include "platform/scene/FramePacer.h"

struct SDL_Renderer;
struct SDL_Window;
struct SDL_Surface;
union SDL_Event;
struct SDL_WindowEvent;

namespace qb::platform {

struct EngineOptions {
  bool headless = false;       // software renderer on an offscreen surface; no window, no video, no audio device
  int frames = 0;              // stop after this many frames; 0 runs until Quit
  std::string screenshotPath = {};  // PNG of the last frame, written when the run ends
  std::string guiTextsPath = {};    // the last frame's label and button texts, written when the run ends
  int width = 1280, height = 720;
  float fixedDt = 1.0f / 60;   // headless frame time
  std::string startScene = {};      // loaded at step 3 of the first frame when registered
  std::string title = "QuillBox";
  std::string controllerMappings = {};  // a file of extra controller mappings read at start (windowed only)
};

// Where extra per-frame work hooks into the frame (see RunFrame for the whole order).
enum class FrameHook {
  AfterEvents,  // step 2, after the SDL events reached Input and before Input::EndEvents (test injection)
  BeforeUpdate, // between steps 4 and 5 (per-frame services such as HTTP polling)
  EndOfFrame,   // step 9, before the deferred destroys (input history, frame limiting)
};

class Engine {
 public:
  explicit Engine(EngineOptions options);
  ~Engine();  // Shutdown if still running
  Engine(const Engine&) = delete;
  Engine& operator=(const Engine&) = delete;

  static Engine* Current();  // the initialised engine, or null

  bool Init();      // false (with an "ENGINE:" line) when SDL or the renderer cannot start
  void RunFrame();  // one frame, in the documented order
  int Run();        // frames until Quit or the frame limit; writes the screenshot; returns the exit status
  void Quit();      // the frame in progress completes, then Run returns; components see quitRequested()
  bool quitRequested() const { return quitRequested_; }
  void Shutdown();  // OnApplicationQuit to every component, scene torn down, SDL released; safe twice

  // Writes the presented frame as PNG: at once in headless mode, at the next present when windowed.
  bool Screenshot(const std::string& path);
  void RequestScreenshot(const std::string& path);  // captured just before the next present
  // A pixel of the presented frame, x right and y down from the top-left (headless only; black otherwise).
  Color32 PixelAt(int x, int y) const;
  // Headless: a new surface of that size (a rotation); windowed: resizes the window. Updates Screen.
  void Resize(int width, int height);

  int AddHook(FrameHook where, std::function<void()> fn);  // returns an id for RemoveHook
  void RemoveHook(int id);

  // Recorded input, from the next frame on. A recorder gets every frame's step and every input event; a
  // replay gives each frame its recorded step and events instead of the live devices (closing the window
  // still quits), and once it is over the run goes on with no input. Owned until Shutdown.
  void RecordInput(std::unique_ptr<InputRecorder> recorder);
  void ReplayInput(std::unique_ptr<InputReplay> replay);

  const EngineOptions& options() const { return options_; }
  bool headless() const { return options_.headless; }
  SDL_Renderer* renderer() const { return renderer_; }
  const std::string& rendererDescription() const { return rendererDescription_; }
  // Frames drawn and presented so far. A frame that shows what the last presented one showed is neither, unless a
  // window event, a resize or a screenshot asked for a present.
  uint64_t presentedFrames() const { return presentedFrames_; }

 private:
  struct Hook {
    int id;
    FrameHook where;
    std::function<void()> fn;
    bool removed = false;  // set by RemoveHook; the entry goes once no RunHooks is under way
  };

  bool InitHeadless();
  bool InitWindowed();
  bool CreateHeadlessTarget(int width, int height);
  float FrameSeconds();
  void PumpEvents();
  void Dispatch(const SDL_Event& event);
  void HandleEngineEvent(const SDL_Event& event);
  void HandleWindowEvent(const SDL_WindowEvent& event);
  void SetSystemPaused(bool paused);
  void RunHooks(FrameHook where);
  void EraseRemovedHooks();
  bool OpenWindow();  // (again): a window of the asked size, the old one destroyed
  bool CreateAcceleratedRenderer();
  bool Render();
  void DrawFrame(bool inPart = false);
  void DrawPart(SDL_Rect part);
  std::optional<size_t> UsableBackdrop();
  bool ComposeBackdrop(size_t veil);
  void ClearAround(const SDL_Rect& cover);
  bool TakeFinalScreenshotNow();
  void Present();
  bool WritePng(const std::string& path);
  void WriteGuiTexts(const std::string& path);
  void UpdateScreenSize();
  uint32_t ScreenFormat() const;  // the pixel format the renderer draws into: the headless surface's or the window's
  void PaceFrame();

  EngineOptions options_;
  bool initialised_ = false;
  bool quitRequested_ = false;
  uint32_t sdlFlags_ = 0;
  SDL_Window* window_ = nullptr;
  SDL_Surface* target_ = nullptr;  // headless only
  SDL_Renderer* renderer_ = nullptr;
  std::string rendererDescription_;
  std::string screenshotRequest_;
  bool lastFrame_ = false;     // set by Run for the frame the frame limit ends on
  bool wroteFinalScreenshot_ = false;
  int exitStatus_ = 0;         // Run's answer: 1 once an output the run was asked for failed or a replay broke off
  double lastFrameTime_ = -1;  // windowed: real clock at the previous frame
  bool focusLost_ = false;     // set on the first focus loss: from then on a focus gain is a change too
  bool systemPaused_ = false;  // window minimised or app in the background
  FramePacer pacer_;           // windowed: the display's refresh; headless: no pacing
  bool vsyncPaces_ = false;    // a present waits for the display (an accelerated renderer with vsync)
  bool keepsPicture_ = false;  // the drawn picture survives a present, so a frame may redraw only what changed
  bool partDrawn_ = false;     // the last drawn frame drew only parts_
  std::vector<Rect> changedAreas_;     // Render's, reused
  std::vector<SDL_Rect> parts_;        // the pixels a frame drawn in part drew, set by Render
  std::vector<SDL_Rect> drawnRects_;   // Present's: parts_ but the empty ones, reused
  Backdrop backdrop_;                  // the world and the GUI up to a veil, kept for drawing parts from
  std::optional<size_t> partVeil_;     // set by Render: parts_ start from backdrop_, then the GUI above this place
  Color clearColour_;          // this frame's, set by Render from the main camera
  bool worldPrepared_ = false; // set by Render: there was a main camera, so the world pass was prepared
  FrameRecord record_;         // this frame's, written by Render
  FrameRecord presented_;      // the last drawn and presented frame's
  size_t guiItems_ = 0, presentedGuiItems_ = 0;  // how many of their items are GUI draws (the world's follow)
  bool presentDue_ = true;     // set by window events and Resize, cleared by the next drawn frame
  uint64_t presentedGeneration_ = 0;  // RenderContext generation of the last drawn frame
  bool lastFramePresented_ = false;   // set by RunFrame
  uint64_t presentedFrames_ = 0;
  std::vector<std::unique_ptr<Hook>> hooks_;
  int hooksRunning_ = 0;  // RunHooks calls under way (a hook may run a frame's hooks again)
  int nextHookId_ = 1;
  std::unique_ptr<InputRecorder> recorder_;
  std::unique_ptr<InputReplay> replay_;
};

}  // namespace qb::platform
