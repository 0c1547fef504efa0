// InputRecordingTest.cpp -- a run's input recorded through the engine and replayed into a fresh one gives
// the same input state and frame time, frame for frame; a bad line stops the replay and the run goes on.
#include "platform/input/InputRecording.h"

#include <gtest/gtest.h>
#include <unistd.h>

#include <filesystem>
#include <fstream>
#include <functional>
#include <sstream>

#include "platform/device/Screen.h"
#include "platform/input/Input.h"
#include "platform/io/Log.h"
#include "platform/scene/SceneObject.h"
#include "platform/scene/Time.h"
#include "support/Harness.h"
#include "support/HarnessInput.h"

namespace qb::platform {
namespace {

using testing::Harness;

// Everything Input and Time tell the app after a frame, as one comparable text.
std::string InputState() {
  std::ostringstream s;
  // Nine significant digits tell any two different floats apart, so a value that came back even
  // slightly changed gives a different text.
  s.precision(9);
  s << "dt " << Time::deltaTime() << " keys";
  // Starts at 1, so key code 0 is never reported.
  for (int code = 1; code < kKeyCodeCount; ++code) {
    // A key with nothing to report is left out. The letters come in the order h, d, u: 'a' going
    // down prints " 97hd", and its release a frame later prints " 97u".
    if (Input::GetKey(code) || Input::GetKeyDown(code) || Input::GetKeyUp(code))
      s << " " << code << (Input::GetKey(code) ? "h" : "") << (Input::GetKeyDown(code) ? "d" : "")
        << (Input::GetKeyUp(code) ? "u" : "");
  }
  s << " typed '" << Input::inputString() << "' mouse " << Input::mousePosition().x << "," << Input::mousePosition().y;
  for (const Touch& t : Input::touches())
    s << " touch " << t.fingerId << ":" << int(t.phase) << "@" << t.position.x << "," << t.position.y << "+"
      << t.deltaPosition.x << "," << t.deltaPosition.y;
  for (const char* axis : {"Horizontal", "Vertical", "Fire1", "Fire8", "Joy3"}) s << " " << axis << "=" << Input::GetAxisRaw(axis);
  for (const std::string& name : Input::GetJoystickNames()) s << " pad '" << name << "'";
  return s.str();
}

// The process id in front keeps test processes running at the same time from writing to each
// other's files.
std::string TempPath(const char* name) {
  return (std::filesystem::temp_directory_path() / (std::to_string(::getpid()) + "-" + name)).string();
}

// Frame N of the script is queued, stepped and described in the first run. The second run queues
// nothing itself, so all that its descriptions show has to come from the file.
TEST(InputRecording, InjectedInputReplaysFrameForFrameWithTheRecordedSteps) {
  const std::string path = TempPath("qb-input-recording.txt");
  // Set by the fifth entry when it connects the controller and read by later ones, so those
  // lambdas capture it by reference and it has to outlive the script.
  int pad = 0;
  // One entry per frame: the input queued for it. Mouse positions are whole pixels, as SDL delivers them.
  const std::vector<std::function<void(Harness&)>> script = {
      [](Harness& h) { testing::KeyDown(h, 'a'); },
      [](Harness& h) {
        testing::KeyUp(h, 'a');
        // 52 bytes with quotes, a backslash and a two-byte character: the recording has to escape
        // it, and SDL needs more than one text event to carry it.
        testing::TypeText(h, "say \"hé\" \\ 1234567890123456789012345678901234567890");
        testing::KeyDown(h, 13);
      },
      [](Harness& h) {
        testing::KeyUp(h, 13);
        testing::PointerDown(h, {120, 210});
      },
      [](Harness& h) {
        testing::PointerUp(h, {130, 220}, 0);
        // Touches get fractional positions, so a recording that rounded them to whole pixels would
        // replay a different state.
        testing::TouchBegin(h, 7, {100.3f, 50.6f});
        testing::TouchBegin(h, 8, {804, 10});
      },
      [&pad](Harness& h) {
        testing::TouchMove(h, 7, {150.75f, 80.1f});
        pad = testing::ConnectController(h, "Pad \"One\"");
        testing::ControllerAxis(h, pad, SDL_CONTROLLER_AXIS_LEFTX, -0.6f);
        testing::ControllerButton(h, pad, SDL_CONTROLLER_BUTTON_A, true);
      },
      [&pad](Harness& h) {
        // Only touch 7 ends here. Touch 8 stays down so that the cancel in the next entry still
        // has something to cancel.
        testing::TouchEnd(h, 7, {151, 81});
        testing::ControllerButton(h, pad, SDL_CONTROLLER_BUTTON_A, false);
        // The trigger is left at 0.25 and not let go, so the later disconnect happens while an
        // axis is away from rest.
        testing::ControllerAxis(h, pad, SDL_CONTROLLER_AXIS_TRIGGERRIGHT, 0.25f);
      },
      [](Harness& h) { h.OnNextEvents([] { Input::Inject::TouchCancelAll(); }); },
      [&pad](Harness& h) { h.OnNextEvents([&pad] { Input::Inject::ControllerDisconnect(pad); }); },
      [](Harness&) {},
  };

  Log::Capture quiet;
  std::vector<std::string> recorded;
  {
    // This harness lives only in its block, so the recording engine is destroyed before the file
    // is opened for the replay. A step of 1/24 has no exact float value, which makes the
    // comparison of "dt" a strict one.
    Harness h({.width = 1290, .height = 700, .fixedDt = 1.0f / 24});
    h.engine().RecordInput(InputRecorder::Create(path, {}));
    for (const auto& frame : script) {
      // The order matters: the entry queues its events, Step delivers them, and the state is read
      // before another step clears the one-frame edges.
      frame(h);
      h.Step();
      recorded.push_back(InputState());
    }
  }
  std::vector<std::string> replayed;
  {
    Harness h({.width = 1290, .height = 700});  // its own step is 1/60: the replay must bring 1/24
    h.engine().ReplayInput(InputReplay::Open(path));
    for (size_t i = 0; i < script.size(); ++i) {
      h.Step();
      replayed.push_back(InputState());
    }
  }
  // Removed before the checks, because a failing ASSERT leaves the test at once and would leave
  // the file behind.
  std::filesystem::remove(path);
  // Both lists are indexed together below, so different lengths have to stop the test here.
  ASSERT_EQ(replayed.size(), recorded.size());
  for (size_t i = 0; i < recorded.size(); ++i) EXPECT_EQ(replayed[i], recorded[i]) << "frame " << i + 1;
  // The script did reach Input, so equal states mean something.
  EXPECT_NE(recorded[1].find("typed 'say \"hé\" \\ 123"), std::string::npos) << recorded[1];
  // Entry 3 is the fourth frame, where two touches begin. The second one, SDL finger 8, is given
  // finger id 1, and 0 is the number of the phase Began.
  EXPECT_NE(recorded[3].find(" touch 1:0@"), std::string::npos) << recorded[3];
  // The quotes inside the pad's name are part of it and appear here without escapes.
  EXPECT_NE(recorded[4].find("pad 'Pad \"One\"'"), std::string::npos) << recorded[4];
}

TEST(InputRecording, ABadLineIsLoggedAndTheRunEndsWhereTheReplayStops) {
  Harness h;
  Log::Capture log;
  h.engine().ReplayInput(InputReplay::FromText("quillbox-input 1\n"
                                               "frame 1 dt 0.25\n"
                                               "frame 2 key down 32\n"
                                               "frame 3 key down\n"
                                               "frame 4 key down 13\n",
                                               "bad.txt"));
  // Expected before the first step: the text is checked when it is read, not when the bad frame
  // comes up.
  EXPECT_TRUE(log.Contains("REPLAY: 'bad.txt' line 4: expected 'key down|up|repeat KEY'")) << log.Lines()[0].text;
  h.Step(1);
  EXPECT_FLOAT_EQ(Time::deltaTime(), 0.25f);
  // Frame 2 is still to come, so a bad line further on does not end the run early.
  EXPECT_FALSE(h.engine().quitRequested());
  // Frame 2 is the last good one. Its key, 32 or ' ', still reaches Input in the same step that
  // asks the engine to quit.
  h.Step(1);
  EXPECT_TRUE(Input::GetKeyDown(' '));
  // Nothing more comes and no quit line will: a run that went on would wait for input for ever.
  EXPECT_TRUE(h.engine().quitRequested());
  EXPECT_TRUE(log.Contains("REPLAY: the replay broke off at a bad line; ending the run"));
}

// Keeps the focus callbacks in the order they came, so a missing, doubled or swapped call shows up
// when the list is compared.
struct FocusWatcher : Component {
  std::vector<bool> focus;
  void OnApplicationFocus(bool hasFocus) override { focus.push_back(hasFocus); }
};

TEST(InputRecording, ReplayedWindowEventsReachTheEngineAsTheLiveOnesDo) {
  Harness h({.width = 320, .height = 200});
  // Added before the replay starts, so it is in the scene when the first frame's focus event
  // arrives.
  auto* watcher = SceneObject::Create("watcher")->AddComponent<FocusWatcher>();
  Log::Capture quiet;
  // Frame 2 has two lines: several events may share a frame, and both have to take effect in that
  // one step.
  h.engine().ReplayInput(InputReplay::FromText("quillbox-input 1\n"
                                               "frame 1 window focus lost\n"
                                               "frame 2 window size 100 300\n"
                                               "frame 2 window focus gained\n"
                                               "frame 3 quit\n",
                                               "window.txt"));
  h.Step(2);
  // Compared as a whole list: exactly one loss and then one gain, with no extra call from starting
  // up or from the size change.
  EXPECT_EQ(watcher->focus, (std::vector<bool>{false, true}));
  EXPECT_EQ(Screen::width(), 100);
  EXPECT_EQ(Screen::height(), 300);
  // The last pixel of a 100 by 300 picture. Row 299 does not exist in the 200 rows the harness
  // began with.
  EXPECT_EQ(h.PixelAt(99, 299), (Color32{0, 0, 0, 255}));  // the picture itself has the new size
  // The quit line belongs to frame 3, and only two frames have run.
  EXPECT_FALSE(h.engine().quitRequested());
  h.Step();
  EXPECT_TRUE(h.engine().quitRequested());
}

TEST(InputRecording, AReplayWithNoReadableHeaderIsRefused) {
  Log::Capture log;
  // A bad line in the header refuses the whole replay with a null result, while a bad frame line
  // keeps the frames before it.
  EXPECT_EQ(InputReplay::FromText("quillbox-input 1\nsize big\n", "h.txt"), nullptr);
  EXPECT_TRUE(log.Contains("REPLAY: 'h.txt' line 2: size must be WxH"));
  EXPECT_EQ(InputReplay::Open(TempPath("qb-no-such-recording.txt")), nullptr);
  EXPECT_TRUE(log.Contains("REPLAY: Failed to read"));
}

TEST(InputRecording, OnlyARegularFileOfBoundedSizeIsReplayed) {
  const std::string large = TempPath("qb-large-recording.txt");
  {
    // Binary mode keeps the byte count exact, and the block closes the file before its size is
    // looked at.
    std::ofstream out(large, std::ios::binary);
    out << "quillbox-input 1\n";
    // Seeking to the limit and writing one newline there makes a file of 33554433 bytes, one more
    // than allowed, without writing out its content.
    out.seekp(InputReplay::kMaxReplayBytes);
    out << "\n";
  }
  Log::Capture log;
  // Reading this device never reaches an end, so it has to be refused by its kind and not by
  // counting what was read.
  EXPECT_EQ(InputReplay::Open("/dev/zero"), nullptr);
  EXPECT_TRUE(log.Contains("REPLAY: Failed to read '/dev/zero': it is a device")) << log.Lines().back().text;
  EXPECT_EQ(InputReplay::Open(std::filesystem::temp_directory_path()), nullptr);
  EXPECT_TRUE(log.Contains("it is a folder"));
  EXPECT_EQ(InputReplay::Open(large), nullptr);
  EXPECT_TRUE(log.Contains("bytes, more than the 33554432 it may have"));
  std::filesystem::remove(large);
}

}  // namespace
}  // namespace qb::platform
