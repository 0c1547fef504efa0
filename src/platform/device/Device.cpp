// Device.cpp -- device facts from uname and Screen, the kept device id, and the guarded URL opener.
#include "platform/device/Device.h"

#include <SDL_version.h>
#include <spawn.h>
#include <sys/utsname.h>
#include <sys/wait.h>

#include <cctype>
#include <cstdio>
#include <random>
#include <string_view>
#include <thread>

#include "platform/device/Screen.h"
#include "platform/io/DataFolder.h"
#include "platform/io/Log.h"
#include "platform/scene/StaticState.h"
#ifdef __EMSCRIPTEN__
#include "platform/web/Browser.h"
#endif

// Reports facts about the device, the app and the platform kind, and carries out requests to open
// a web page or to quit. What can be set or cached lives in one State object, which the setters
// fill without a lock and a static reset returns to its defaults. The platform kind is a setting,
// not a detection: the editor, desktop and handheld answers follow it, while the model, system and
// host name come from uname whatever the kind. OpenURL checks the address first, and then hands it
// to the browser layer, a launcher set by tests or a spawned xdg-open.
extern char** environ;

namespace qb::platform::Device {
namespace {

struct KindName {
  PlatformKind kind;
  const char* flag;  // the --platform spelling
  const char* name;  // the reported name
};

// Both directions of lookup scan this table, so a new kind needs a row here: without one its flag
// does not parse and its name and flag come out as the "other" ones.
constexpr KindName kKinds[] = {
    {PlatformKind::LinuxPlayer, "linux", "LinuxPlayer"},
    {PlatformKind::Android, "android", "Android"},
    {PlatformKind::IPhonePlayer, "ios", "IPhonePlayer"},
    {PlatformKind::WindowsPlayer, "windows", "WindowsPlayer"},
    {PlatformKind::OSXPlayer, "macos", "OSXPlayer"},
    {PlatformKind::WindowsEditor, "windows-editor", "WindowsEditor"},
    {PlatformKind::OSXEditor, "macos-editor", "OSXEditor"},
    {PlatformKind::WebGLPlayer, "web", "WebGLPlayer"},
    {PlatformKind::Other, "other", "Other"},
};

constexpr const char* kIdFile = "device-id";

// The device facts and hooks. Fields say who sets and who clears them.
struct State {
#ifdef __EMSCRIPTEN__
  PlatformKind kind = PlatformKind::WebGLPlayer;  // set by SetPlatformKind (the launch options, the harness)
#else
  PlatformKind kind = PlatformKind::LinuxPlayer;  // set by SetPlatformKind (the launch options, the harness)
#endif
  GraphicsFacts graphics;                         // set by SetGraphics once a renderer exists
  std::string deviceId;                           // made or read on first use, kept for the run
  Launcher launcher;                              // set by SetLauncherForTests; null: the real one
  std::function<void()> quit;                     // set by SetQuitHandler (the engine); null: Quit only warns
};

State g;

// The constant exists for the registration its initializer performs. Replacing the whole State
// also drops the cached id and both hooks, so the next id request goes back to the file and the
// hooks must be set again.
[[maybe_unused]] const bool g_registered = RegisterStaticReset([] { g = State{}; });

utsname Uname() {
  utsname u{};
  // Zeroing after a failure turns each field into an empty string, so callers need no error check.
  if (uname(&u) != 0) u = utsname{};
  return u;
}

// Accepts exactly the form NewDeviceId makes, so a stored id with capitals or a trailing newline
// is rejected and replaced.
bool IsDeviceId(const std::string& id) {
  if (id.size() != 32) return false;
  for (char c : id)
    if (!((c >= '0' && c <= '9') || (c >= 'a' && c <= 'f'))) return false;
  return true;
}

std::string NewDeviceId() {
  std::random_device entropy;
  std::string id;
  for (int i = 0; i < 4; ++i) {
    char buf[9];
    // Zero padding keeps each part at eight digits (0x2a becomes 0000002a), so four parts make the
    // 32 that IsDeviceId demands. The ninth char of buf holds the terminator.
    std::snprintf(buf, sizeof buf, "%08x", static_cast<unsigned>(entropy()));
    id += buf;
  }
  return id;
}

// Only web addresses, and nothing that could be read as a second argument or a control sequence.
bool IsOpenableUrl(const std::string& url) {
  auto hasScheme = [&](std::string_view scheme) {
    if (url.size() <= scheme.size()) return false;
    for (size_t i = 0; i < scheme.size(); ++i)
      if (std::tolower(static_cast<unsigned char>(url[i])) != scheme[i]) return false;
    return true;
  };
  if (!hasScheme("http://") && !hasScheme("https://")) return false;
  // The bytes must be unsigned here: as negative chars, those from 0x80 up would fall under the
  // 0x20 test and non-ASCII addresses would be refused.
  for (unsigned char c : url)
    if (c <= 0x20 || c == 0x7f) return false;
  return true;
}

// Starts the opener without a shell and reaps it in the background so no zombie is left.
bool SpawnDetached(const std::vector<std::string>& argv) {
  std::vector<char*> args;
  // These pointers borrow from argv's strings, which must stay alive and unchanged until the spawn
  // call returns. The null pushed after them marks the end of the list.
  for (const auto& a : argv) args.push_back(const_cast<char*>(a.c_str()));
  args.push_back(nullptr);
  pid_t pid = 0;
  // Looks the program up in PATH and returns an error number, not -1 with errno.
  int rc = posix_spawnp(&pid, args[0], nullptr, nullptr, args.data(), environ);
  if (rc != 0) return false;
  // The pid is captured by value because this function returns while the thread may still be
  // waiting.
  std::thread([pid] {
    int status = 0;
    waitpid(pid, &status, 0);
  }).detach();
  return true;
}

}  // namespace

PlatformKind platformKind() { return g.kind; }
void SetPlatformKind(PlatformKind kind) { g.kind = kind; }
bool isEditor() { return g.kind == PlatformKind::WindowsEditor || g.kind == PlatformKind::OSXEditor; }

bool isDesktop() {
  switch (g.kind) {
    case PlatformKind::LinuxPlayer:
    case PlatformKind::WindowsPlayer:
    case PlatformKind::OSXPlayer:
    // The web player counts as desktop, while Android, iPhone and Other fall to the default.
    case PlatformKind::WebGLPlayer:
    case PlatformKind::WindowsEditor:
    case PlatformKind::OSXEditor:
      return true;
    default:
      return false;
  }
}

// Matches the flag exactly, case included, and leaves kind untouched when it returns false.
bool ParsePlatformKind(const std::string& flag, PlatformKind& kind) {
  for (const auto& k : kKinds) {
    if (flag == k.flag) {
      kind = k.kind;
      return true;
    }
  }
  return false;
}

const char* PlatformKindName(PlatformKind kind) {
  for (const auto& k : kKinds)
    if (k.kind == kind) return k.name;
  return "Other";
}

const char* PlatformKindFlag(PlatformKind kind) {
  for (const auto& k : kKinds)
    if (k.kind == kind) return k.flag;
  return "other";
}

int screenWidth() { return Screen::width(); }
int screenHeight() { return Screen::height(); }
float dpi() { return Screen::dpi(); }

std::string deviceModel() { return Uname().machine; }

std::string operatingSystem() {
  utsname u = Uname();
  return std::string(u.sysname) + " " + u.release + " " + u.version;
}

std::string deviceName() { return Uname().nodename; }

std::string deviceType() {
  // Unlike isDesktop, this puts Other on the desktop side.
  return g.kind == PlatformKind::Android || g.kind == PlatformKind::IPhonePlayer ? "Handheld" : "Desktop";
}

// Tries the cached id, then the stored file, then makes a new one. The new id is cached before it
// is written, so a failed write still gives the same answer until the state is reset.
std::string uniqueDeviceIdentifier() {
  if (!g.deviceId.empty()) return g.deviceId;
  std::string stored;
  if (DataFolder::ReadAllText(kIdFile, stored) && IsDeviceId(stored)) return g.deviceId = stored;
  g.deviceId = NewDeviceId();
  if (!DataFolder::WriteAllText(kIdFile, g.deviceId)) Log::Warning("DEVICE: The device id is kept for this run only");
  return g.deviceId;
}

std::string appVersion() { return QB_VERSION; }

std::string engineVersion() {
  std::string version = QB_VERSION;
  // Finds the second dot: "1.4.2" is cut at index 3 to "1.4". With fewer dots the result is npos
  // and substr keeps the whole string.
  size_t patch = version.find('.', version.find('.') + 1);
  SDL_version sdl;
  // Asks the SDL library in use at run time, which can differ from the headers compiled against.
  SDL_GetVersion(&sdl);
  return "QuillBox engine " + version.substr(0, patch) + ", SDL " + std::to_string(sdl.major) + "." +
         std::to_string(sdl.minor) + "." + std::to_string(sdl.patch);
}

GraphicsFacts graphics() { return g.graphics; }
void SetGraphics(const GraphicsFacts& facts) { g.graphics = facts; }
std::string graphicsDeviceName() { return g.graphics.deviceName; }
void SetGraphicsDeviceName(const std::string& name) { g.graphics.deviceName = name; }

bool OpenURL(const std::string& url) {
  if (!IsOpenableUrl(url)) {
    Log::Warning("DEVICE: Refused to open '" + Log::Printable(url) + "': only plain http and https addresses");
    return false;
  }
#ifdef __EMSCRIPTEN__
  return Browser::OpenInNewTab(url);
#endif
  // The address stays one argument of its own, so no shell ever splits or expands it.
  std::vector<std::string> argv = {"xdg-open", url};
  // A test launcher replaces only the spawn, so the address check above still applies. True means
  // that the opener started, not that a page appeared.
  bool started = g.launcher ? g.launcher(argv) : SpawnDetached(argv);
  if (!started) Log::Warning("DEVICE: Failed to start xdg-open for '" + Log::Printable(url) + "'");
  return started;
}

void SetLauncherForTests(Launcher launcher) { g.launcher = std::move(launcher); }

void Quit() {
  if (g.quit) {
    g.quit();
    return;
  }
  Log::Warning("DEVICE: Quit asked for, but no engine is running to quit");
}

void SetQuitHandler(std::function<void()> handler) { g.quit = std::move(handler); }

}  // namespace qb::platform::Device
