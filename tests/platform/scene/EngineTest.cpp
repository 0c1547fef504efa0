// EngineTest.cpp -- the frame order, frame time, quitting, hooks, window events and resizing.
#include <SDL.h>
#include <gtest/gtest.h>

#include <csignal>
#include <cstdlib>
#include <filesystem>
#include <fstream>
#include <iterator>
#include <string>
#include <vector>

#include "platform/device/Device.h"
#include "platform/device/Screen.h"
#include "platform/gui/Gui.h"
#include "platform/gui/GuiStyle.h"
#include "platform/io/Resources.h"
#include "platform/io/Log.h"
#include "platform/render/Camera.h"
#include "platform/render/Texture2D.h"
#include "platform/scene/Engine.h"
#include "platform/scene/QuitSignals.h"
#include "platform/scene/SceneManager.h"
#include "platform/scene/SceneObject.h"
#include "platform/scene/StaticState.h"
#include "platform/scene/Time.h"
#include "support/Harness.h"

namespace qb::platform {
namespace {

// Drives whole engine frames, through testing::Harness or through an Engine built in the test, and
// compares what comes out: traced callbacks, pixels, written files or the quit flag. Scenes are
// registered by name as builder functions, and the builders attach small components that act or
// record during the frame. g_trace is shared by the tests that use Tracer, so each of them clears
// it before its run. Tests that build their own Engine reset the static state before and after,
// because registered scenes, time and GUI state would otherwise reach the next test.
std::vector<std::string> g_trace;

struct Tracer : Component {
  void Start() override { g_trace.push_back("Start"); }
  void Update() override {
    g_trace.push_back("Update");
    if (doomed) Destroy(doomed);
    // Cleared so that a later Update does not hand Destroy a pointer to a component that is
    // already gone.
    doomed = nullptr;
  }
  void LateUpdate() override { g_trace.push_back("LateUpdate"); }
  void OnGUI() override { g_trace.push_back("OnGUI"); }
  void OnApplicationQuit() override { g_trace.push_back("OnApplicationQuit"); }
  void OnDestroy() override { g_trace.push_back("OnDestroy"); }
  // Optional component that the next Update destroys; null leaves a Tracer that only records.
  Component* doomed = nullptr;
};

// Has a label of its own, so its deferred destruction can be told from the OnDestroy of a Tracer.
struct Victim : Component {
  void OnDestroy() override { g_trace.push_back("Victim.OnDestroy"); }
};

// One frame is enough to see every step, since the scene is also built inside it. Victim is
// destroyed during Update, yet its OnDestroy must come last, even after the EndOfFrame hooks.
TEST(Engine, OneFrameRunsEveryStepInTheDocumentedOrder) {
  testing::Harness h;
  g_trace.clear();
  SceneRegistry::Register("traced", [] {
    auto* t = SceneObject::Create("t")->AddComponent<Tracer>();
    t->doomed = SceneObject::Create("v")->AddComponent<Victim>();
    // The lambda is called on the spot and its closure is gone after this statement. The coroutine
    // outlives it, so it must not capture anything; it uses only the global trace.
    t->StartTask([]() -> Task {
      // The predicate holds only while "Update" is the newest entry, so "task" can appear only
      // directly after Update. The empty check is needed because back() on an empty vector is
      // undefined.
      co_await Until([] { return !g_trace.empty() && g_trace.back() == "Update"; });
      g_trace.push_back("task");
    }());
  });
  h.engine().AddHook(FrameHook::AfterEvents, [] { g_trace.push_back("events"); });
  h.engine().AddHook(FrameHook::BeforeUpdate, [] { g_trace.push_back("services"); });
  h.engine().AddHook(FrameHook::EndOfFrame, [] { g_trace.push_back("endOfFrame"); });
  // Only queues the load. The builder runs within the Step below, which is why "events" comes
  // before "Start".
  SceneManager::LoadScene("traced");
  h.Step();
  EXPECT_EQ(g_trace, (std::vector<std::string>{"events", "Start", "services", "Update", "task", "LateUpdate", "OnGUI",
                                               "endOfFrame", "Victim.OnDestroy"}));
}

TEST(Engine, EachComponentsOnGuiStartsFromFreshGuiState) {
  testing::Harness h;
  // The first component leaves a clear tint, a far depth and a scale behind; the second must not inherit them.
  struct Messy : Component {
    void OnGUI() override {
      Gui::color = Color{1, 1, 1, 0};
      Gui::depth = 7;
      Gui::ScaleAroundPivot({2, 2}, {0, 0});
    }
  };
  struct Tidy : Component {
    void OnGUI() override { Gui::Label({10, 20, 100, 30}, "tidy", GuiSkin::Base().label); }
  };
  // The creation order matters: messy has to draw first, or there would be no leftover state for
  // tidy to inherit.
  SceneRegistry::Register("gui state", [] {
    SceneObject::Create("messy")->AddComponent<Messy>();
    SceneObject::Create("tidy")->AddComponent<Tidy>();
  });
  h.LoadScene("gui state");
  h.Step();
  auto items = Gui::LastPassItems();
  // Messy changes state but draws nothing, so the single item is the label of Tidy.
  ASSERT_EQ(items.size(), 1u);
  EXPECT_EQ(items[0].tint, Color::White());
  EXPECT_EQ(items[0].depth, 0);
  // Messy scaled by 2 about the origin, so doubled numbers here would mean that its scale had
  // leaked.
  EXPECT_EQ(items[0].rect, (Rect{10, 20, 100, 30}));
}

// The step is capped first and scaled afterwards. A step of 0.5 is cut to 1/3; a step of 0.1 at
// scale 0.5 gives a deltaTime of 0.05, so four frames add up to 0.2 of game time but 0.4 of
// unscaled time. Scale 0 stops game time while unscaled time and the frame count go on.
TEST(Engine, FrameTimeIsTheFixedStepCappedAndScaled) {
  struct Case {
    float fixedDt, timeScale, deltaTime, unscaled;
  };
  for (const Case c : {Case{0.1f, 1, 0.1f, 0.1f}, Case{0.5f, 1, 1.0f / 3, 1.0f / 3}, Case{0.1f, 0.5f, 0.05f, 0.1f},
                       Case{0.1f, 0, 0, 0.1f}}) {
    testing::Harness h({.fixedDt = c.fixedDt});
    Time::SetTimeScale(c.timeScale);
    h.Step(4);
    EXPECT_FLOAT_EQ(Time::deltaTime(), c.deltaTime) << c.fixedDt << " x" << c.timeScale;
    EXPECT_NEAR(Time::time(), 4 * c.deltaTime, 1e-5);
    EXPECT_NEAR(Time::unscaledTime(), 4 * c.unscaled, 1e-5);
    EXPECT_EQ(Time::frameCount(), 4);
  }
}

TEST(Engine, WallClockCanBeReplacedByTests) {
  testing::Harness h;
  Time::SetClockForTests([] { return DateTime{.year = 2030, .month = 2, .day = 3, .hour = 4, .minute = 5, .second = 6}; });
  EXPECT_EQ(Time::Now().second, 6);
  EXPECT_EQ(Time::Now().day, 3);
  // Null brings the real clock back. The year check below depends on it, and so does any later
  // test that reads the time.
  Time::SetClockForTests(nullptr);
  EXPECT_GE(Time::Now().year, 2024);
}

TEST(Engine, QuitRunsOnApplicationQuitBeforeTeardownAndRunWritesTheScreenshot) {
  ResetStaticStateForTests();
  const auto shot = std::filesystem::temp_directory_path() / "qb-engine-test-shot.png";
  // A picture left by an earlier run would otherwise pass for one written by this run.
  std::filesystem::remove(shot);
  g_trace.clear();
  SceneRegistry::Register("quitting", [] {
    SceneObject::Create("t")->AddComponent<Tracer>();
    struct Quitter : Component {
      void Update() override {
        if (Time::frameCount() == 3) Device::Quit();  // what the shell's quit screen does
      }
    };
    SceneObject::Create("q")->AddComponent<Quitter>();
  });
  // The limit of 50 frames is only a backstop; a frame count of 3 after Run shows that
  // Device::Quit ended it.
  Engine engine({.headless = true, .frames = 50, .screenshotPath = shot.string(), .width = 64, .height = 48,
                 .startScene = "quitting"});
  ASSERT_TRUE(engine.Init());
  EXPECT_EQ(engine.Run(), 0);
  EXPECT_EQ(Time::frameCount(), 3);
  // Guards the index below: size() is unsigned, so size() - 2 would wrap round on a shorter trace.
  ASSERT_GE(g_trace.size(), 2u);
  EXPECT_EQ(g_trace[g_trace.size() - 2], "OnApplicationQuit");
  EXPECT_EQ(g_trace.back(), "OnDestroy");
  {
    Log::Capture quiet;
    auto loaded = Texture2D::Load(shot.string());
    ASSERT_NE(loaded, nullptr);
    EXPECT_EQ(loaded->width(), 64);
    EXPECT_EQ(loaded->height(), 48);
  }
  std::filesystem::remove(shot);
  ResetStaticStateForTests();
}

TEST(Engine, AWindowThatQuitsShotsItsLastFrameBeforePresentingIt) {
  ResetStaticStateForTests();
  // Has to be set before the engine starts SDL, which reads the driver choice at that point. The
  // variables stay set for the rest of the process.
  setenv("SDL_VIDEODRIVER", "dummy", 1);  // a window without a display, and no sound device
  setenv("SDL_AUDIODRIVER", "dummy", 1);
  const auto shot = std::filesystem::temp_directory_path() / "qb-engine-test-window.png";
  std::filesystem::remove(shot);
  SceneRegistry::Register("green-quitter", [] {
    struct Quitter : Component {
      void Start() override { Camera::main()->backgroundColor = {0, 1, 0, 1}; }
      void Update() override {
        if (Time::frameCount() == 3) Device::Quit();
      }
    };
    SceneObject::Create("q")->AddComponent<Quitter>();
  });
  // Neither headless nor a frame limit is set here, so only the Quit in frame 3 ends the run.
  Engine engine({.screenshotPath = shot.string(), .width = 32, .height = 24, .startScene = "green-quitter"});
  {
    Log::Capture quiet;
    ASSERT_TRUE(engine.Init());
    EXPECT_EQ(engine.Run(), 0);
  }
  auto loaded = Texture2D::Load(shot.string());
  ASSERT_NE(loaded, nullptr);
  // The centre of the 32 by 24 picture. The green clear colour proves that the shot holds a drawn
  // frame and not an empty buffer.
  EXPECT_EQ(loaded->GetPixel(16, 12), (Color32{0, 255, 0, 255}));
  std::filesystem::remove(shot);
  ResetStaticStateForTests();
}

// A window recording replayed headless relies on this: both backends blend a frame into the same pixels.
TEST(Engine, AWindowAndTheHeadlessTargetGiveTheSamePicture) {
  setenv("SDL_VIDEODRIVER", "dummy", 1);
  setenv("SDL_AUDIODRIVER", "dummy", 1);
  // Runs the same two-frame scene on the chosen backend and returns the bytes of its PNG, or an
  // empty string if no file was written. The static state is reset first, so the second run starts
  // like the first.
  auto shoot = [](bool headless) {
    ResetStaticStateForTests();
    // Comes after the reset, so that the reset cannot undo it.
    Resources::SetRoot(QB_TEST_RESOURCES_DIR);
    SceneRegistry::Register("translucent-text", [] {
      struct Text : Component {
        void Start() override { Camera::main()->backgroundColor = {0.2f, 0.4f, 0.6f, 1}; }
        void OnGUI() override {
          GuiStyle style;
          style.fontSize = 18;
          Gui::Label({4, 4, 120, 30}, "Blend me", style);  // anti-aliased edges over a colour
        }
      };
      SceneObject::Create("t")->AddComponent<Text>();
    });
    const auto shot = std::filesystem::temp_directory_path() / "qb-engine-test-backend.png";
    Engine engine({.headless = headless, .frames = 2, .screenshotPath = shot.string(), .width = 128, .height = 40,
                   .startScene = "translucent-text"});
    Log::Capture quiet;
    EXPECT_TRUE(engine.Init());
    engine.Run();
    std::ifstream in(shot, std::ios::binary);
    std::string png((std::istreambuf_iterator<char>(in)), std::istreambuf_iterator<char>());
    // Both runs use the same path. Without this removal, a second run that wrote nothing would
    // return the first run's picture and compare as equal.
    std::filesystem::remove(shot);
    return png;
  };
  const std::string window = shoot(false);
  // Two missing files would both read as empty strings and count as the same picture, so one side
  // must be shown to have content.
  EXPECT_FALSE(window.empty());
  // Compared with == inside EXPECT_TRUE so that a failure does not print two binary files.
  EXPECT_TRUE(window == shoot(true));
  ResetStaticStateForTests();
}

TEST(Engine, RunStopsAfterTheFrameLimitAndShotsTheLastFrame) {
  ResetStaticStateForTests();
  const auto shot = std::filesystem::temp_directory_path() / "qb-engine-test-limit.png";
  std::filesystem::remove(shot);
  SceneRegistry::Register("red", [] {
    struct Clear : Component {
      void Start() override { Camera::main()->backgroundColor = {1, 0, 0, 1}; }
    };
    SceneObject::Create("c")->AddComponent<Clear>();
  });
  // Nothing in this scene asks to quit, so the frame limit alone must end Run, after frame 5 and
  // not before it.
  Engine engine({.headless = true, .frames = 5, .screenshotPath = shot.string(), .width = 8, .height = 8,
                 .startScene = "red"});
  ASSERT_TRUE(engine.Init());
  EXPECT_EQ(engine.Run(), 0);
  EXPECT_EQ(Time::frameCount(), 5);
  auto loaded = Texture2D::Load(shot.string());
  ASSERT_NE(loaded, nullptr);
  EXPECT_EQ(loaded->GetPixel(4, 4), (Color32{255, 0, 0, 255}));
  std::filesystem::remove(shot);
  ResetStaticStateForTests();
}

TEST(Engine, RunWritesTheLastFramesGuiTexts) {
  ResetStaticStateForTests();
  Resources::SetRoot(QB_TEST_RESOURCES_DIR);
  const auto texts = std::filesystem::temp_directory_path() / "qb-engine-test-gui-texts.txt";
  std::filesystem::remove(texts);
  SceneRegistry::Register("labels", [] {
    struct Labels : Component {
      void OnGUI() override {
        // The frame number in the text shows which frame the file comes from.
        Gui::Label({0, 0, 60, 10}, "frame " + std::to_string(Time::frameCount()), GuiStyle{});
        Gui::Label({0, 10, 60, 20}, "two\nlines", GuiStyle{});
        Gui::Button({0, 30, 60, 10}, "OK", GuiStyle{});
      }
    };
    SceneObject::Create("l")->AddComponent<Labels>();
  });
  Engine engine({.headless = true, .frames = 4, .guiTextsPath = texts.string(), .width = 64, .height = 48,
                 .startScene = "labels"});
  ASSERT_TRUE(engine.Init());
  EXPECT_EQ(engine.Run(), 0);
  std::ifstream in(texts, std::ios::binary);
  const std::string written((std::istreambuf_iterator<char>(in)), std::istreambuf_iterator<char>());
  // Only frame 4 is in the file, so the texts of frames 1 to 3 were not kept. Each text takes one
  // line in drawing order, button captions included, and a line break inside a text is written as
  // a backslash and an n.
  EXPECT_EQ(written, "frame 4\ntwo\\nlines\nOK\n");
  std::filesystem::remove(texts);
  ResetStaticStateForTests();
}

TEST(Engine, ClosingTheWindowRequestsQuit) {
  testing::Harness h;
  h.Step();
  EXPECT_FALSE(h.engine().quitRequested());
  SDL_Event close{};
  close.type = SDL_QUIT;
  // SDL_PushEvent returns 1 when the event was queued; 0 means that a filter dropped it. The
  // engine sees the event only in the next Step.
  ASSERT_EQ(SDL_PushEvent(&close), 1);
  h.Step();
  EXPECT_TRUE(h.engine().quitRequested());
}

TEST(Engine, SigintAndSigtermRequestQuitLikeClosingTheWindow) {
  for (int signal : {SIGINT, SIGTERM}) {
    // A fresh harness for each signal, so that the quit request of the first cannot satisfy the
    // check for the second.
    testing::Harness h;
    QuitSignals::Install();
    h.Step();
    // raise returns only after the handler has run, so the check below sees the state between the
    // handler and the next frame.
    std::raise(signal);
    EXPECT_FALSE(h.engine().quitRequested()) << "the handler only raises a flag";
    h.Step();
    EXPECT_TRUE(h.engine().quitRequested()) << signal;
  }
  // Gives the signals back their default action, so that the test process can again be ended by
  // them.
  std::signal(SIGINT, SIG_DFL);
  std::signal(SIGTERM, SIG_DFL);
}

TEST(Engine, AQuitSignalDuringStartUpEndsTheRunBeforeItsFirstFrame) {
  ResetStaticStateForTests();
  g_trace.clear();
  SceneRegistry::Register("traced", [] { SceneObject::Create("t")->AddComponent<Tracer>(); });
  Engine engine({.headless = true, .width = 8, .height = 8, .startScene = "traced"});
  // Without the installed handler, the raise below would end the test process.
  QuitSignals::Install();
  ASSERT_TRUE(engine.Init());
  std::raise(SIGTERM);  // as if it came while the catalogue was built
  EXPECT_EQ(engine.Run(), 0);
  EXPECT_EQ(Time::frameCount(), 0);
  // No entry at all: the Tracer got no Start or Update, and no OnApplicationQuit either.
  EXPECT_TRUE(g_trace.empty());
  std::signal(SIGTERM, SIG_DFL);
  ResetStaticStateForTests();
}

TEST(Engine, AHookMayRemoveItselfAndAddAnotherWhileHooksRun) {
  testing::Harness h;
  std::vector<std::string> calls;
  // Declared before the hook because the lambda captures it by reference and reads the id that
  // AddHook has yet to return.
  int self = 0;
  self = h.engine().AddHook(FrameHook::EndOfFrame, [&] {
    calls.push_back("once");
    // The hook goes on using its captures after this call, so the engine must keep the callable
    // alive until it returns.
    h.engine().RemoveHook(self);
    h.engine().AddHook(FrameHook::EndOfFrame, [&] { calls.push_back("added"); });
  });
  h.engine().AddHook(FrameHook::EndOfFrame, [&] { calls.push_back("always"); });
  h.Step(3);
  // A hook added while hooks run first gets its turn in the next frame, behind the existing ones.
  // Frame 1 gives once, always; frames 2 and 3 each give always, added.
  EXPECT_EQ(calls, (std::vector<std::string>{"once", "always", "always", "added", "always", "added"}));
}

// Puts both kinds of notice into one list, so that their order relative to each other can be
// checked too.
struct AppNoticeRecorder : Component {
  std::vector<std::string> notices;
  void OnApplicationFocus(bool hasFocus) override { notices.push_back(hasFocus ? "focus" : "blur"); }
  void OnApplicationPause(bool paused) override { notices.push_back(paused ? "pause" : "resume"); }
};

void PushWindowEvent(Uint8 which) {
  SDL_Event event{};
  event.type = SDL_WINDOWEVENT;
  event.window.event = which;
  // A failed ASSERT leaves only this helper, not the calling test, and it compiles only because
  // the function returns void.
  ASSERT_EQ(SDL_PushEvent(&event), 1);
}

TEST(Engine, WindowFocusAndMinimisingReachComponentsAsChangesOnly) {
  testing::Harness h;
  auto* recorder = SceneObject::Create("recorder")->AddComponent<AppNoticeRecorder>();
  PushWindowEvent(SDL_WINDOWEVENT_FOCUS_GAINED);  // the window's first focus is no change
  h.Step();
  EXPECT_TRUE(recorder->notices.empty());

  PushWindowEvent(SDL_WINDOWEVENT_FOCUS_LOST);
  PushWindowEvent(SDL_WINDOWEVENT_MINIMIZED);
  PushWindowEvent(SDL_WINDOWEVENT_MINIMIZED);  // still minimised: no second pause
  h.Step();
  PushWindowEvent(SDL_WINDOWEVENT_RESTORED);
  PushWindowEvent(SDL_WINDOWEVENT_FOCUS_GAINED);
  h.Step();
  // Seven events were pushed but only four notices arrive, in the order in which the events were
  // queued.
  EXPECT_EQ(recorder->notices, (std::vector<std::string>{"blur", "pause", "resume", "focus"}));
}

TEST(Engine, ResizeChangesTheScreenAndTheRenderTarget) {
  testing::Harness h({.width = 320, .height = 200});
  EXPECT_EQ(Screen::width(), 320);
  h.Resize(100, 300);
  h.Step();
  EXPECT_EQ(Screen::width(), 100);
  EXPECT_EQ(Screen::height(), 300);
  // The last pixel of the new 100 by 300 area. Row 299 lies below the old height of 200, so the
  // old surface could not have supplied it.
  EXPECT_EQ(h.PixelAt(99, 299), (Color32{0, 0, 0, 255}));  // the new surface exists and was cleared
}

}  // namespace
}  // namespace qb::platform
