// DeviceTest.cpp -- platform kinds, the kept device id, the guarded URL opener, quitting, version texts.
#include "platform/device/Device.h"

#include <SDL_version.h>
#include <gtest/gtest.h>

#include <chrono>
#include <cstdlib>
#include <filesystem>
#include <fstream>
#include <thread>

#include "platform/ServicesTestDir.h"
#include "platform/device/Screen.h"
#include "platform/io/DataFolder.h"
#include "platform/io/Log.h"
#include "platform/scene/StaticState.h"

namespace qb::platform {
namespace {

// Each test gets a scratch data folder of its own and a launcher that only records the argument
// lists it is handed, so OpenURL can be checked without starting a program. Tests that need
// another launcher, folder or platform kind set it themselves, and TearDown resets the platform's
// static state before the next test. The tests cover the step from flag to platform kind, the id
// file across simulated restarts, which addresses reach the launcher, and facts set by the engine
// and read back through Device.
class DeviceTest : public ::testing::Test {
 protected:
  void SetUp() override {
    DataFolder::SetPath(dir_.path());
    // The lambda holds a pointer to the fixture, so it must not be called once the fixture is
    // gone. Returning true tells OpenURL that the program started.
    Device::SetLauncherForTests([this](const std::vector<std::string>& argv) {
      launched_.push_back(argv);
      return true;
    });
  }
  void TearDown() override { ResetStaticStateForTests(); }
  testing::ScratchDir dir_;
  std::vector<std::vector<std::string>> launched_;
};

TEST_F(DeviceTest, PlatformFlagsSelectKindsAndOnlyEditorKindsAreEditors) {
  struct Case {
    const char* flag;
    PlatformKind kind;
    const char* name;
    bool editor;
    bool desktop;
  };
  // The two editor kinds count as desktop as well, so the editor and desktop columns are not
  // opposites. The mobile kinds and "other" are neither.
  const Case cases[] = {
      {"linux", PlatformKind::LinuxPlayer, "LinuxPlayer", false, true},
      {"android", PlatformKind::Android, "Android", false, false},
      {"ios", PlatformKind::IPhonePlayer, "IPhonePlayer", false, false},
      {"windows", PlatformKind::WindowsPlayer, "WindowsPlayer", false, true},
      {"macos", PlatformKind::OSXPlayer, "OSXPlayer", false, true},
      {"windows-editor", PlatformKind::WindowsEditor, "WindowsEditor", true, true},
      {"macos-editor", PlatformKind::OSXEditor, "OSXEditor", true, true},
      {"other", PlatformKind::Other, "Other", false, false},
  };
  // This checks the default kind, so it has to run before the loop below starts calling
  // SetPlatformKind.
  EXPECT_EQ(Device::platformKind(), PlatformKind::LinuxPlayer);
  for (const auto& c : cases) {
    // Starting from Other means the "other" row would compare equal even if nothing were written;
    // for that row it is the ASSERT_TRUE that counts.
    PlatformKind kind = PlatformKind::Other;
    ASSERT_TRUE(Device::ParsePlatformKind(c.flag, kind)) << c.flag;
    EXPECT_EQ(kind, c.kind) << c.flag;
    Device::SetPlatformKind(kind);
    EXPECT_STREQ(Device::PlatformKindName(Device::platformKind()), c.name);
    EXPECT_EQ(Device::isEditor(), c.editor) << c.flag;
    EXPECT_EQ(Device::isDesktop(), c.desktop) << c.flag;
  }
  // A failed parse must leave the out parameter alone. "Linux" differs from the accepted flag only
  // in its capital letter, so matching is case-sensitive.
  PlatformKind untouched = PlatformKind::Android;
  EXPECT_FALSE(Device::ParsePlatformKind("Linux", untouched));
  EXPECT_FALSE(Device::ParsePlatformKind("", untouched));
  EXPECT_EQ(untouched, PlatformKind::Android);
}

TEST_F(DeviceTest, DeviceIdIsMadeOnceAndKeptAcrossRestarts) {
  std::string id = Device::uniqueDeviceIdentifier();
  EXPECT_EQ(id.size(), 32u);
  EXPECT_EQ(id.find_first_not_of("0123456789abcdef"), std::string::npos) << id;
  // The stored text must equal the id exactly, with nothing added such as a line break.
  EXPECT_EQ(DataFolder::ReadAllText("device-id"), id);

  ResetStaticStateForTests();  // a new run on the same data folder
  // The folder is set again after the reset so that the second run finds the file written by the
  // first.
  DataFolder::SetPath(dir_.path());
  EXPECT_EQ(Device::uniqueDeviceIdentifier(), id);

  // A folder without an id file gets a different id, which shows that the id belongs to the data
  // folder and not to the machine.
  testing::ScratchDir other;
  ResetStaticStateForTests();
  DataFolder::SetPath(other.path());
  EXPECT_NE(Device::uniqueDeviceIdentifier(), id);
}

TEST_F(DeviceTest, DamagedDeviceIdFileIsReplaced) {
  // This text is 10 characters long and has letters outside a to f, so it fails both the length
  // and the alphabet of a real id.
  ASSERT_TRUE(DataFolder::WriteAllText("device-id", "not an id\n"));
  std::string id = Device::uniqueDeviceIdentifier();
  EXPECT_EQ(id.size(), 32u);
  EXPECT_EQ(DataFolder::ReadAllText("device-id"), id);
}

TEST_F(DeviceTest, OpenURLPassesAWebAddressAsOneArgument) {
  // The second address has an upper-case scheme; the third is full of characters a shell would act
  // on, and all of them must arrive unchanged.
  const std::string urls[] = {"https://example.test/", "HTTP://example.test/x",
                              "http://example.test/?a=1&b=$(reboot);`id`|x'\"<>"};
  for (const auto& url : urls) {
    launched_.clear();
    EXPECT_TRUE(Device::OpenURL(url)) << url;
    ASSERT_EQ(launched_.size(), 1u) << url;
    EXPECT_EQ(launched_[0], (std::vector<std::string>{"xdg-open", url}));
  }
}

TEST_F(DeviceTest, OpenURLRefusesEverythingButPlainWebAddresses) {
  const std::string urls[] = {"file:///etc/passwd", "FILE:/etc/passwd", "javascript:alert(1)", "--help",
                              "ftp://example.test/", "http://", "", "http://a b.test/", "https://x.test/\n--x",
                              "mailto:a@b.test", "/usr/bin/xterm"};
  for (const auto& url : urls) {
    // A new capture for each address keeps a message logged for an earlier one from satisfying
    // this check.
    Log::Capture capture;
    EXPECT_FALSE(Device::OpenURL(url)) << url;
    EXPECT_TRUE(capture.Contains("DEVICE: Refused to open")) << url;
  }
  EXPECT_TRUE(launched_.empty());
}

// The real launcher, with a stand-in xdg-open first on PATH that records what it was given.
TEST_F(DeviceTest, RealLauncherStartsXdgOpenWithoutAShell) {
  std::string record = dir_.File("argv.txt");
  {
    std::ofstream script(dir_.File("xdg-open"));
    // The script writes the argument count and the first argument to a .tmp file and then renames
    // it, so the wait loop below cannot see a half-written record.
    script << "#!/bin/sh\nprintf '%s\\n' \"$#\" \"$1\" > "
           << record << ".tmp && mv " << record << ".tmp " << record << "\n";
  }
  std::filesystem::permissions(dir_.File("xdg-open"), std::filesystem::perms::owner_all);
  // The scratch folder comes first so that its xdg-open wins; the old entries stay because the
  // script needs mv.
  std::string path = dir_.path() + ":" + (std::getenv("PATH") ? std::getenv("PATH") : "");
  std::string oldPath = std::getenv("PATH") ? std::getenv("PATH") : "";
  setenv("PATH", path.c_str(), 1);
  Device::SetLauncherForTests(nullptr);
  // The address contains no literal space, since ${IFS} would become one only inside a shell. If a
  // shell did run it, touch would create the file "pwned", which the last check looks for.
  const std::string url = "https://example.test/?q=$(touch${IFS}" + dir_.File("pwned") + ")&x=`id`;y";
  EXPECT_TRUE(Device::OpenURL(url));
  setenv("PATH", oldPath.c_str(), 1);
  // The script may finish after OpenURL has returned, so this polls for up to 500 × 10 ms, or five
  // seconds.
  for (int i = 0; i < 500 && !std::filesystem::exists(record); ++i)
    std::this_thread::sleep_for(std::chrono::milliseconds(10));
  std::ifstream in(record);
  std::string count, arg;
  std::getline(in, count);
  std::getline(in, arg);
  EXPECT_EQ(count, "1");
  EXPECT_EQ(arg, url);
  EXPECT_FALSE(std::filesystem::exists(dir_.File("pwned")));
}

TEST_F(DeviceTest, FailedLauncherIsReported) {
  Device::SetLauncherForTests([](const std::vector<std::string>&) { return false; });
  Log::Capture capture;
  EXPECT_FALSE(Device::OpenURL("https://example.test/"));
  EXPECT_TRUE(capture.Contains("DEVICE: Failed to start xdg-open"));
}

TEST_F(DeviceTest, QuitGoesToTheEngineHandler) {
  {
    // With no handler set, Quit must log something rather than pass silently.
    Log::Capture capture;
    Device::Quit();
    EXPECT_TRUE(capture.Contains("DEVICE: "));
  }
  int quits = 0;
  Device::SetQuitHandler([&] { ++quits; });
  Device::Quit();
  EXPECT_EQ(quits, 1);
}

TEST_F(DeviceTest, VersionTextsNameTheAppAndTheLinkedSdl) {
  SDL_version sdl;
  // SDL_GetVersion reports the library in use at run time, which can differ from the headers the
  // test was compiled with.
  SDL_GetVersion(&sdl);
  std::string version = QB_VERSION;
  // Cuts the text at its last dot, so "1.4.2" would give "1.4".
  std::string majorMinor = version.substr(0, version.rfind('.'));
  EXPECT_EQ(Device::appVersion(), version);
  EXPECT_EQ(Device::engineVersion(), "QuillBox engine " + majorMinor + ", SDL " + std::to_string(sdl.major) + "." +
                                         std::to_string(sdl.minor) + "." + std::to_string(sdl.patch));
}

TEST_F(DeviceTest, ScreenAndGraphicsFactsComeFromTheEngine) {
  Screen::SetSize(1280, 720);
  Screen::SetDpi(144);
  Device::SetGraphicsDeviceName("software");
  EXPECT_EQ(Device::screenWidth(), 1280);
  EXPECT_EQ(Device::screenHeight(), 720);
  EXPECT_EQ(Device::dpi(), 144.0f);
  EXPECT_EQ(Device::graphics().deviceName, "software");
  // Only the device name was set, so the memory size still reads -1.
  EXPECT_EQ(Device::graphics().memorySizeMB, -1);
  EXPECT_EQ(Device::deviceType(), "Desktop");
  Device::SetPlatformKind(PlatformKind::Android);
  EXPECT_EQ(Device::deviceType(), "Handheld");
  EXPECT_FALSE(Device::deviceModel().empty());
}

}  // namespace
}  // namespace qb::platform
