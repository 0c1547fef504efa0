// Engine.cpp -- SDL start-up for both backends, the renderer choice, and the frame loop.
#include "platform/scene/Engine.h"

#include <SDL.h>
#include <SDL_image.h>

#include <algorithm>
#include <cmath>
#include <cstdio>
#include <cstdlib>
#include <cstring>
#include <fstream>

#ifdef __EMSCRIPTEN__
#include "platform/web/Browser.h"
#endif
#include "platform/audio/Mixer.h"
#include "platform/device/Device.h"
#include "platform/device/Screen.h"
#include "platform/gui/Gui.h"
#include "platform/gui/GuiStyle.h"
#include "platform/input/Input.h"
#include "platform/io/Http.h"
#include "platform/io/Log.h"
#include "platform/io/Prefs.h"
#include "platform/render/Camera.h"
#include "platform/render/FrameRecord.h"
#include "platform/render/MeshRenderer.h"
#include "platform/render/RenderContext.h"
#include "platform/render/RenderPath.h"
#include "platform/scene/QuitSignals.h"
#include "platform/scene/SceneManager.h"
#include "platform/scene/Task.h"
#include "platform/scene/Time.h"
#include "platform/scene/World.h"

namespace qb::platform {
namespace {

Engine* g_current = nullptr;  // set by Init, cleared by Shutdown

constexpr float kDefaultDpi = 96;

// The whole pixels around area, a pixel wider on each side for smooth scaling's reach, within the screen.
SDL_Rect Cover(const Rect& area) {
  const int x0 = std::max(0, static_cast<int>(std::floor(area.x)) - 1);
  const int y0 = std::max(0, static_cast<int>(std::floor(area.y)) - 1);
  const int x1 = std::min(Screen::width(), static_cast<int>(std::ceil(area.xMax())) + 1);
  const int y1 = std::min(Screen::height(), static_cast<int>(std::ceil(area.yMax())) + 1);
  return {x0, y0, std::max(0, x1 - x0), std::max(0, y1 - y0)};
}

std::string GlRendererString() {
  using GetString = const unsigned char* (*)(unsigned int);
  constexpr unsigned int kGlRenderer = 0x1F01;
  auto getString = reinterpret_cast<GetString>(SDL_GL_GetProcAddress("glGetString"));
  const unsigned char* text = getString ? getString(kGlRenderer) : nullptr;
  return text ? reinterpret_cast<const char*>(text) : "";
}

}  // namespace

Engine::Engine(EngineOptions options) : options_(std::move(options)) {}

Engine::~Engine() { Shutdown(); }

Engine* Engine::Current() { return g_current; }

bool Engine::Init() {
  if (initialised_) return true;
  const bool ok = options_.headless ? InitHeadless() : InitWindowed();
  if (!ok) {
    Shutdown();
    return false;
  }
  if (!(IMG_Init(IMG_INIT_PNG) & IMG_INIT_PNG)) Log::Warning(std::string("ENGINE: PNG support missing: ") + IMG_GetError());
  initialised_ = true;
  g_current = this;
  RenderContext::Set(renderer_, ScreenFormat());
  SDL_SetRenderDrawBlendMode(renderer_, SDL_BLENDMODE_BLEND);
  UpdateScreenSize();
  Device::SetGraphicsDeviceName(rendererDescription_);
  Device::SetQuitHandler([this] { Quit(); });
  AddHook(FrameHook::BeforeUpdate, Http::Poll);
  AddHook(FrameHook::EndOfFrame, Prefs::Poll);
  if (!options_.startScene.empty()) SceneManager::LoadScene(options_.startScene);
  return true;
}

bool Engine::InitHeadless() {
  sdlFlags_ = SDL_INIT_EVENTS;
  if (SDL_InitSubSystem(sdlFlags_) != 0) {
    Log::Error(std::string("ENGINE: SDL init failed: ") + SDL_GetError());
    return false;
  }
  if (!CreateHeadlessTarget(options_.width, options_.height)) return false;
  // A headless run has no pads of its own, but a replay's may connect; the file is judged as in a window.
  if (!options_.controllerMappings.empty()) Input::AddControllerMappingsFromFile(options_.controllerMappings);
  rendererDescription_ = "headless software";
  keepsPicture_ = true;
  Screen::SetDpi(kDefaultDpi);
  return true;
}

bool Engine::CreateHeadlessTarget(int width, int height) {
  width = std::max(1, width);
  height = std::max(1, height);
  // The pixel format of a window's surface on X11: blending into it rounds as it does in a window, so a
  // headless replay of a window run gives that run's very pixels (an alpha channel here would not).
  SDL_Surface* target = SDL_CreateRGBSurfaceWithFormat(0, width, height, 32, SDL_PIXELFORMAT_RGB888);
  SDL_Renderer* renderer = target ? SDL_CreateSoftwareRenderer(target) : nullptr;
  if (!renderer) {
    Log::Error(std::string("ENGINE: headless renderer failed: ") + SDL_GetError());
    if (target) SDL_FreeSurface(target);
    return false;
  }
  if (Mixer::isOpen()) Mixer::Close();
  if (renderer_) SDL_DestroyRenderer(renderer_);
  if (target_) SDL_FreeSurface(target_);
  renderer_ = renderer;
  target_ = target;
  return true;
}

bool Engine::OpenWindow() {
  if (window_) SDL_DestroyWindow(window_);
  window_ = SDL_CreateWindow(options_.title.c_str(), SDL_WINDOWPOS_CENTERED, SDL_WINDOWPOS_CENTERED, options_.width,
                             options_.height, SDL_WINDOW_RESIZABLE);
  if (!window_) Log::Error(std::string("ENGINE: cannot open a window: ") + SDL_GetError());
  return window_ != nullptr;
}

// Tries SDL's accelerated renderers. False when there is none, or when the one found draws through a software
// GL; that verdict is remembered, the renderer is gone again and the window must be made anew.
bool Engine::CreateAcceleratedRenderer() {
  renderer_ = SDL_CreateRenderer(window_, -1, SDL_RENDERER_ACCELERATED | SDL_RENDERER_PRESENTVSYNC);
  if (!renderer_) return false;
  SDL_RendererInfo info{};
  const char* name = SDL_GetRendererInfo(renderer_, &info) == 0 && info.name ? info.name : "?";
  const std::string gl = std::strncmp(name, "opengl", 6) == 0 ? GlRendererString() : "";
  if (RenderPath::IsSoftwareGl(gl)) {
    Log::Info("ENGINE: the GL here is a software rasteriser (" + gl + "); later starts go straight to software");
    RenderPath::RememberSoftwareGl();
    SDL_DestroyRenderer(renderer_);
    renderer_ = nullptr;
    return false;
  }
  rendererDescription_ = std::string(name) + (gl.empty() ? "" : " (" + gl + ")");
  return true;
}

bool Engine::InitWindowed() {
#ifdef QB_HEADLESS_ONLY
  Log::Error("ENGINE: this build has no windowed backend; use --headless");
  return false;
#else
  sdlFlags_ = SDL_INIT_VIDEO | SDL_INIT_EVENTS | SDL_INIT_GAMECONTROLLER;
  if (SDL_InitSubSystem(sdlFlags_) != 0) {
    Log::Error(std::string("ENGINE: SDL init failed: ") + SDL_GetError());
    return false;
  }
  // Before the first events: the pads already plugged in are then judged with these mappings too.
  if (!options_.controllerMappings.empty()) Input::AddControllerMappingsFromFile(options_.controllerMappings);
  const RenderPath::Choice path = RenderPath::Choose();
  const char* forced = std::getenv("SDL_RENDER_DRIVER");
  // Without this hint a software renderer's window framebuffer is itself made through GL, on a software GL too.
  if (path.kind == RenderPath::Kind::Software || (forced && std::strcmp(forced, "software") == 0))
    SDL_SetHint(SDL_HINT_FRAMEBUFFER_ACCELERATION, "0");
  if (!OpenWindow()) return false;
  if (path.kind == RenderPath::Kind::Software) {
    renderer_ = SDL_CreateRenderer(window_, -1, SDL_RENDERER_SOFTWARE);
    rendererDescription_ = "software (" + path.reason + ")";
  } else if (path.kind == RenderPath::Kind::AsForced) {  // SDL reads the variable itself; we only report its pick
    renderer_ = SDL_CreateRenderer(window_, -1, 0);
    SDL_RendererInfo info{};
    if (renderer_ && SDL_GetRendererInfo(renderer_, &info) == 0) rendererDescription_ = std::string(info.name) + " (SDL_RENDER_DRIVER)";
  } else if (!CreateAcceleratedRenderer() && window_) {
    // No GPU after all: a GL renderer on a software rasteriser is slower than SDL's own software path.
    SDL_SetHint(SDL_HINT_FRAMEBUFFER_ACCELERATION, "0");
    if (OpenWindow()) renderer_ = SDL_CreateRenderer(window_, -1, SDL_RENDERER_SOFTWARE);
    rendererDescription_ = "software (no GPU)";
  }
  if (!renderer_) {
    Log::Error(std::string("ENGINE: cannot create a renderer: ") + SDL_GetError());
    return false;
  }
  Log::Info("ENGINE: renderer " + rendererDescription_);
  SDL_RendererInfo info{};
  // SDL's software renderer reports vsync but presents at once, so only a real vsync paces presented frames.
  const bool software = SDL_GetRendererInfo(renderer_, &info) == 0 && std::strcmp(info.name, "software") == 0;
  vsyncPaces_ = !software && (info.flags & SDL_RENDERER_PRESENTVSYNC);
  // SDL's software renderer draws straight into the window's surface, which keeps its pixels between presents.
  keepsPicture_ = software;
  SDL_DisplayMode mode{};
  const int hz = SDL_GetCurrentDisplayMode(0, &mode) == 0 && mode.refresh_rate > 0 ? mode.refresh_rate : 60;
  pacer_.SetPeriod(1.0 / hz);
  Mixer::OpenInBackground();  // without a sound device the app runs silent; the opening logs why
  float ddpi = 0;
  Screen::SetDpi(SDL_GetDisplayDPI(0, &ddpi, nullptr, nullptr) == 0 ? ddpi : kDefaultDpi);
  return true;
#endif
}

void Engine::Shutdown() {
  Input::SetRecorder(nullptr);
  recorder_.reset();
  replay_.reset();
  if (initialised_) {
    World::ApplicationQuitPass();
    World::DestroyAll();
    WorldRenderer::Clear();
    Device::SetQuitHandler(nullptr);
  }
  Mixer::Close();  // waits for an opening still under way
  backdrop_.Release();
  if (renderer_) SDL_DestroyRenderer(renderer_);
  if (target_) SDL_FreeSurface(target_);
  if (window_) SDL_DestroyWindow(window_);
  renderer_ = nullptr;
  target_ = nullptr;
  window_ = nullptr;
  if (initialised_) {
    RenderContext::Set(nullptr);
    IMG_Quit();
  }
  if (sdlFlags_) SDL_QuitSubSystem(sdlFlags_);
  sdlFlags_ = 0;
  initialised_ = false;
  if (g_current == this) g_current = nullptr;
}

// A windowed frame that waited for vsync when it presented is paced already; any other (no vsync, or nothing
// presented) sleeps to its due time. Headless runs are never paced.
void Engine::PaceFrame() {
  if (lastFramePresented_ && vsyncPaces_)
    pacer_.Restart();
  else
    pacer_.WaitForNextFrame();
}

// The one place that states a frame's lifecycle. Change the order here and in the tests that pin it.
void Engine::RunFrame() {
  // 1. Advance time: deltaTime is the real frame time (headless: the fixed step; a replay: the recorded
  //    step), capped at 1/3 s.
  const float seconds = FrameSeconds();
  Time::BeginFrame(seconds);
  if (recorder_) recorder_->BeginFrame(seconds);
  // 2. Pump events into Input (window events are handled here too), from the devices or the replay; test
  //    injection runs before EndEvents.
  Input::BeginFrame();
  PumpEvents();
  RunHooks(FrameHook::AfterEvents);
  Input::EndEvents();
  // 3. A scene load requested before this frame: unload non-survivors, build the new scene (Awake, OnEnable).
  SceneManager::ProcessPendingLoad();
  // 4. Start of every enabled component not started yet.
  World::StartPass();
  RunHooks(FrameHook::BeforeUpdate);
  // 5. Update, in creation order.
  World::UpdatePass();
  // 6. Frame tasks whose wait is over resume, in start order.
  TaskScheduler::ResumeReady();
  // 7. LateUpdate.
  World::LateUpdatePass();
  // 8. Render: world renderers far to near through the main camera, then the GUI pass; drawn (after a clear) only
  // when the frame differs from the last one presented.
  bool drawn = Render();
  // 9. End-of-frame callbacks, then the deferred destroys.
  RunHooks(FrameHook::EndOfFrame);
  World::RunDeferredDestroys();
  // 10. Present a drawn frame; the run's final screenshot is read just before (a frame not drawn is drawn for it).
  if (TakeFinalScreenshotNow() && !drawn) {
    DrawFrame();
    drawn = true;
  }
  if (drawn) Present();
  lastFramePresented_ = drawn;
  if (recorder_) recorder_->EndFrame();
  Mixer::FinishOpening();  // a sound device opened meanwhile starts
}

int Engine::Run() {
  if (!initialised_ && !Init()) return 1;
  if (QuitSignals::Received()) Quit();  // a signal during start-up: no frame at all
#ifdef __EMSCRIPTEN__
  // The browser paces the frames; quitting shuts down (saving everything) and leaves the page.
  AddHook(FrameHook::EndOfFrame, Browser::PersistIfDue);
  Browser::RunFrames([this] {
    if (quitRequested_) {
      Shutdown();
      return false;
    }
    RunFrame();
    return true;
  });
#endif
  while (!quitRequested_) {
    lastFrame_ = options_.frames > 0 && Time::frameCount() + 1 >= options_.frames;
    RunFrame();
    if (lastFrame_) break;
    PaceFrame();
  }
  if (!options_.screenshotPath.empty() && !wroteFinalScreenshot_ && !Screenshot(options_.screenshotPath))
    exitStatus_ = 1;
  if (!options_.guiTextsPath.empty()) WriteGuiTexts(options_.guiTextsPath);
  if (recorder_) recorder_->Finish();
  Shutdown();
  return exitStatus_;
}

void Engine::Quit() {
  if (!quitRequested_) Log::Info("ENGINE: quit requested");
  quitRequested_ = true;
}

float Engine::FrameSeconds() {
  std::optional<float> replayed = replay_ ? replay_->BeginFrame() : std::nullopt;
  if (options_.headless) return replayed.value_or(options_.fixedDt);
  const double now = MonotonicSeconds();
  const double dt = lastFrameTime_ < 0 ? options_.fixedDt : now - lastFrameTime_;
  lastFrameTime_ = now;
  return replayed.value_or(float(dt));
}

void Engine::PumpEvents() {
  if (QuitSignals::Received()) Quit();
  SDL_Event event;
  while (SDL_PollEvent(&event)) {
    if (replay_ && event.type != SDL_QUIT) continue;  // the replay stands in for the devices
    Dispatch(event);
  }
  if (replay_) {
    replay_->PlayFrame([this](const SDL_Event& e) { Dispatch(e); });
    // A replay cut short by a bad line never reaches its quit: end the run rather than run on with no input.
    if (replay_->over() && replay_->brokenOff()) {
      Log::Error("REPLAY: the replay broke off at a bad line; ending the run");
      exitStatus_ = 1;
      replay_.reset();
      Quit();
    }
  }
}

// Live and replayed events take this one path, so a replay exercises the same code a player does.
void Engine::Dispatch(const SDL_Event& event) {
  HandleEngineEvent(event);
  Input::HandleEvent(event);
}

void Engine::RecordInput(std::unique_ptr<InputRecorder> recorder) {
  recorder_ = std::move(recorder);
  Input::SetRecorder(recorder_.get());
}

void Engine::ReplayInput(std::unique_ptr<InputReplay> replay) { replay_ = std::move(replay); }

void Engine::HandleEngineEvent(const SDL_Event& event) {
  switch (event.type) {
    case SDL_QUIT: Quit(); break;
    case SDL_WINDOWEVENT: HandleWindowEvent(event.window); break;
    case SDL_APP_WILLENTERBACKGROUND: SetSystemPaused(true); break;
    case SDL_APP_DIDENTERFOREGROUND: SetSystemPaused(false); break;
    default: break;
  }
}

// Window events become the app-wide notices components see: size, focus, and the system's pause. Each of them
// but minimising also presents the next frame whatever it shows: the window's picture may be gone or stale.
void Engine::HandleWindowEvent(const SDL_WindowEvent& event) {
  if (event.event != SDL_WINDOWEVENT_MINIMIZED && event.event != SDL_WINDOWEVENT_HIDDEN) presentDue_ = true;
  switch (event.event) {
    case SDL_WINDOWEVENT_SIZE_CHANGED:
      // A replayed change resizes the picture as the recorded window was resized; a live one already happened.
      if (replay_) Resize(event.data1, event.data2);
      UpdateScreenSize();
      break;
    case SDL_WINDOWEVENT_FOCUS_LOST:
      focusLost_ = true;
      World::ApplicationFocusPass(false);
      break;
    case SDL_WINDOWEVENT_FOCUS_GAINED:
      if (focusLost_) World::ApplicationFocusPass(true);
      break;
    case SDL_WINDOWEVENT_MINIMIZED: SetSystemPaused(true); break;
    case SDL_WINDOWEVENT_RESTORED: SetSystemPaused(false); break;
    default: break;
  }
}

void Engine::SetSystemPaused(bool paused) {
  if (paused == systemPaused_) return;
  systemPaused_ = paused;
  World::ApplicationPausePass(paused);
}

void Engine::UpdateScreenSize() {
  int w = options_.width, h = options_.height;
  if (target_) {
    w = target_->w;
    h = target_->h;
  } else if (renderer_) {
    SDL_GetRendererOutputSize(renderer_, &w, &h);
  }
  Screen::SetSize(w, h);
}

uint32_t Engine::ScreenFormat() const {
  if (target_) return target_->format->format;
  return window_ ? SDL_GetWindowPixelFormat(window_) : uint32_t{SDL_PIXELFORMAT_UNKNOWN};
}

void Engine::Resize(int width, int height) {
  if (!initialised_) return;
  if (target_) {
    if (CreateHeadlessTarget(width, height)) {
      RenderContext::Set(renderer_, ScreenFormat());  // textures re-upload on the new renderer
      SDL_SetRenderDrawBlendMode(renderer_, SDL_BLENDMODE_BLEND);
    }
  } else if (window_) {
    SDL_SetWindowSize(window_, width, height);
  }
  UpdateScreenSize();
  presentDue_ = true;
}

int Engine::AddHook(FrameHook where, std::function<void()> fn) {
  hooks_.push_back(std::make_unique<Hook>(Hook{nextHookId_, where, std::move(fn)}));
  return nextHookId_++;
}

void Engine::RemoveHook(int id) {
  for (auto& h : hooks_)
    if (h->id == id) h->removed = true;
  if (hooksRunning_ == 0) EraseRemovedHooks();
}

void Engine::EraseRemovedHooks() {
  std::erase_if(hooks_, [](const std::unique_ptr<Hook>& h) { return h->removed; });
}

// A hook may add or remove hooks while it runs: one added waits for the next run, one removed is not called again
// and is freed once no run is under way. Hooks live on the heap, so the list can grow under a running one.
void Engine::RunHooks(FrameHook where) {
  ++hooksRunning_;
  const size_t n = hooks_.size();
  for (size_t i = 0; i < n; ++i) {
    Hook& h = *hooks_[i];
    if (!h.removed && h.where == where) h.fn();
  }
  if (--hooksRunning_ == 0) EraseRemovedHooks();
}

// The frame is written down first (the world projected, the GUI pass run and sorted) and drawn only when the
// record differs from the last presented frame's or a present is due anyway (a window event, a resize, a
// screenshot, a new renderer). Returns whether it drew.
bool Engine::Render() {
  const Camera* camera = Camera::main();
  clearColour_ = camera ? camera->backgroundColor : Color::Black();
  worldPrepared_ = camera != nullptr;
  record_.Clear();
  record_.Add(Screen::width());
  record_.Add(Screen::height());
  record_.Add(clearColour_);
  record_.Add(worldPrepared_);
  record_.AddText(GuiSkin::Base().fontPath);
  if (camera) WorldRenderer::Prepare(*camera);
  // GUI pass: OnGUI in creation order fills the draw list, which FinishPass sorts by depth. Each OnGUI starts
  // from white, depth 0 and the identity, whatever the one before it left behind.
  Gui::BeginPass(Screen::width(), Screen::height());
  World::GuiPass(Gui::BeginComponent);
  Gui::FinishPass();
  Gui::RecordPass(record_);
  guiItems_ = record_.items();
  if (camera) WorldRenderer::Record(record_);

  const bool due = presentDue_ || !screenshotRequest_.empty() || presentedGeneration_ != RenderContext::Generation();
  if (!due && record_.SameAs(presented_)) return false;
  if (!due && keepsPicture_ && record_.ChangedAreas(presented_, changedAreas_)) {
    parts_.clear();
    for (const Rect& area : changedAreas_) parts_.push_back(Cover(area));
    partVeil_ = UsableBackdrop();
    DrawFrame(true);
  } else {
    DrawFrame();
  }
  return true;
}

// Draws what Render wrote down this frame: the prepared world and the finished GUI pass hold everything they
// show (textures included), so this may also run later in the same frame, after the deferred destroys. In part,
// only the pixels of parts_ are drawn (the rest of the kept picture is this frame's already) and presented.
void Engine::DrawFrame(bool inPart) {
  partDrawn_ = inPart;
  SDL_SetRenderDrawColor(renderer_, ToByte(clearColour_.r), ToByte(clearColour_.g), ToByte(clearColour_.b), 255);
  if (inPart) {
    for (const SDL_Rect& part : parts_) DrawPart(part);
  } else {
    if (const std::optional<SDL_Rect> cover = worldPrepared_ ? WorldRenderer::OpaqueCover() : std::nullopt)
      ClearAround(*cover);
    else
      SDL_RenderClear(renderer_);
    if (worldPrepared_) WorldRenderer::Draw(renderer_);
    Gui::DrawPass(renderer_);
  }
  SDL_RenderSetClipRect(renderer_, nullptr);
  presented_.Swap(record_);
  presentedGuiItems_ = guiItems_;
  presentDue_ = false;
  presentedGeneration_ = RenderContext::Generation();
}

// One part of the kept picture drawn again: cleared (but for the world's opaque picture), the world and the GUI
// drawn inside it, unless an opaque GUI fill covers it all, which then starts the drawing (what lies under it
// would be painted over).
void Engine::DrawPart(SDL_Rect part) {
  if (part.w == 0 || part.h == 0) return;
  SDL_RenderSetClipRect(renderer_, &part);
  if (partVeil_) {
    backdrop_.CopyTo(renderer_, part);
    Gui::DrawPass(renderer_, &part, *partVeil_ + 1);
    return;
  }
  if (!Gui::PassCoversOpaquely(part)) {
    SDL_SetRenderDrawColor(renderer_, ToByte(clearColour_.r), ToByte(clearColour_.g), ToByte(clearColour_.b), 255);
    if (const std::optional<SDL_Rect> cover = worldPrepared_ ? WorldRenderer::OpaqueCover() : std::nullopt) {
      ClearAround(*cover);  // the clip keeps the bands inside the part
    } else {
      SDL_SetRenderDrawBlendMode(renderer_, SDL_BLENDMODE_NONE);
      SDL_RenderFillRect(renderer_, &part);  // a clear would ignore the clip
      SDL_SetRenderDrawBlendMode(renderer_, SDL_BLENDMODE_BLEND);
    }
    if (worldPrepared_) WorldRenderer::Draw(renderer_);
  }
  Gui::DrawPass(renderer_, &part);
}

// While a veil covers the screen (the pause menu's dim over the frozen game), the world and the GUI up to it seldom
// change: they are composed once into the backdrop, and parts start from it. Returns the veil's place in drawing
// order when this frame's parts may. The layer is composed only once it stood still for a frame, so a changing
// one (a fade) is not drawn twice a frame.
std::optional<size_t> Engine::UsableBackdrop() {
  const std::optional<size_t> veil = Gui::PassVeil(Screen::width(), Screen::height());
  if (!veil) return std::nullopt;
  const std::string_view head = record_.Head(*veil + 1), tail = record_.Tail(guiItems_);
  if (backdrop_.Shows(head, tail)) return veil;
  if (presentedGuiItems_ != guiItems_ || presented_.Head(*veil + 1) != head || presented_.Tail(guiItems_) != tail)
    return std::nullopt;
  if (!ComposeBackdrop(*veil)) return std::nullopt;
  backdrop_.Keep(head, tail);
  return veil;
}

// Draws the world and the GUI up to and with the veil, whole, into the backdrop's picture.
bool Engine::ComposeBackdrop(size_t veil) {
  int w = 0, h = 0;
  SDL_GetRendererOutputSize(renderer_, &w, &h);
  SDL_Texture* picture = backdrop_.Target(renderer_, w, h, ScreenFormat());
  if (!picture || SDL_SetRenderTarget(renderer_, picture) != 0) return false;
  SDL_SetRenderDrawColor(renderer_, ToByte(clearColour_.r), ToByte(clearColour_.g), ToByte(clearColour_.b), 255);
  SDL_RenderClear(renderer_);
  if (worldPrepared_) WorldRenderer::Draw(renderer_);
  Gui::DrawPass(renderer_, nullptr, 0, veil + 1);
  return SDL_SetRenderTarget(renderer_, nullptr) == 0;
}

// Clears the screen but cover, which the world's opaque picture overwrites anyway: the four bands around it.
void Engine::ClearAround(const SDL_Rect& cover) {
  int w = 0, h = 0;
  SDL_GetRendererOutputSize(renderer_, &w, &h);
  SDL_SetRenderDrawBlendMode(renderer_, SDL_BLENDMODE_NONE);
  RenderContext::FillAround(renderer_, {0, 0, w, h}, cover);
  SDL_SetRenderDrawBlendMode(renderer_, SDL_BLENDMODE_BLEND);
}

// The run's final screenshot is read before the present: a window's back buffer is undefined after it. Returns
// whether one is due at this frame's present.
bool Engine::TakeFinalScreenshotNow() {
  if ((lastFrame_ || quitRequested_) && !options_.screenshotPath.empty() && !wroteFinalScreenshot_) {
    RequestScreenshot(options_.screenshotPath);
    wroteFinalScreenshot_ = true;
  }
  return !screenshotRequest_.empty();
}

void Engine::Present() {
  if (!screenshotRequest_.empty()) {
    const std::string path = std::move(screenshotRequest_);
    screenshotRequest_.clear();
    if (WritePng(path))
      Log::Info("ENGINE: screenshot written to '" + path + "'");
    else if (path == options_.screenshotPath)
      exitStatus_ = 1;
  }
  if (partDrawn_ && window_) {  // the software renderer's own present would send the whole surface
    SDL_RenderFlush(renderer_);
    drawnRects_.clear();
    for (const SDL_Rect& part : parts_)
      if (part.w > 0 && part.h > 0) drawnRects_.push_back(part);
    if (!drawnRects_.empty()) SDL_UpdateWindowSurfaceRects(window_, drawnRects_.data(), int(drawnRects_.size()));
  } else {
    SDL_RenderPresent(renderer_);
  }
  if (presentedFrames_++ == 0) {
    char line[64];
    std::snprintf(line, sizeof line, "ENGINE: first frame presented %.3f s after start", Time::realtimeSinceStartup());
    Log::Info(line);
#ifdef __EMSCRIPTEN__
    Browser::FirstFramePresented();
#endif
  }
}

// Both backends' pictures leave through here, as the same RGBA PNG.
bool Engine::WritePng(const std::string& path) {
  int w = 0, h = 0;
  SDL_GetRendererOutputSize(renderer_, &w, &h);
  SDL_Surface* shot = SDL_CreateRGBSurfaceWithFormat(0, w, h, 32, SDL_PIXELFORMAT_RGBA32);
  const bool ok = shot &&
                  SDL_RenderReadPixels(renderer_, nullptr, SDL_PIXELFORMAT_RGBA32, shot->pixels, shot->pitch) == 0 &&
                  IMG_SavePNG(shot, path.c_str()) == 0;
  if (!ok) Log::Error("ENGINE: screenshot '" + path + "' failed: " + SDL_GetError());
  if (shot) SDL_FreeSurface(shot);
  return ok;
}

// One text a line in drawing-call order, a line feed inside a text written as "\n": what a script checks
// beside the picture.
void Engine::WriteGuiTexts(const std::string& path) {
  std::ofstream out(path, std::ios::binary | std::ios::trunc);
  for (const GuiItem& item : Gui::LastPassItems()) {
    if (item.text.empty()) continue;
    for (char c : item.text) {
      if (c == '\n')
        out << "\\n";
      else
        out << c;
    }
    out << '\n';
  }
  out.close();
  if (!out) {
    Log::Error("ENGINE: GUI texts '" + path + "' could not be written");
    exitStatus_ = 1;
  }
}

bool Engine::Screenshot(const std::string& path) {
  if (!initialised_) return false;
  if (!target_) {
    RequestScreenshot(path);
    return true;
  }
  return WritePng(path);
}

void Engine::RequestScreenshot(const std::string& path) { screenshotRequest_ = path; }

Color32 Engine::PixelAt(int x, int y) const {
  if (!target_ || x < 0 || y < 0 || x >= target_->w || y >= target_->h) return {0, 0, 0, 255};
  const auto* row = static_cast<const uint8_t*>(target_->pixels) + size_t(y) * target_->pitch;
  uint32_t pixel = 0;
  std::memcpy(&pixel, row + size_t(x) * 4, 4);
  Color32 c;
  SDL_GetRGBA(pixel, target_->format, &c.r, &c.g, &c.b, &c.a);
  return c;
}

}  // namespace qb::platform
