// Device.h -- facts about the machine and the build: platform kind, screen, model/OS, unique id, versions,
// and the two ways out of the app: opening a URL in the browser and asking the engine to quit.
#pragma once

#include <functional>
#include <string>
#include <vector>

namespace qb::platform {

// Which platform the app behaves as. Start-up sets it from --platform; the shell branches on it for
// touch emulation, store links and editor-only tools.
// WebGLPlayer is the browser build's own kind: a desktop kind for links, services and settings, whatever the device.
enum class PlatformKind { LinuxPlayer, Android, IPhonePlayer, WindowsPlayer, OSXPlayer, WindowsEditor, OSXEditor, WebGLPlayer, Other };

namespace Device {

PlatformKind platformKind();            // LinuxPlayer until SetPlatformKind
void SetPlatformKind(PlatformKind kind);
bool isEditor();                        // WindowsEditor or OSXEditor
bool isDesktop();                       // a desktop player or editor: Linux, Windows or macOS

// ParsePlatformKind reads the --platform spellings: linux, android, ios, windows, macos, windows-editor,
// macos-editor, other; it returns false (and leaves kind alone) for anything else.
bool ParsePlatformKind(const std::string& flag, PlatformKind& kind);
// The kind's name as reports and servers see it: "LinuxPlayer", "Android", "IPhonePlayer", ...
const char* PlatformKindName(PlatformKind kind);
const char* PlatformKindFlag(PlatformKind kind);  // its --platform spelling: "linux", "android", ...

// Screen facts come from Screen, which the engine keeps up to date.
int screenWidth();
int screenHeight();
float dpi();

// From uname: model is the machine ("x86_64"), operatingSystem "Linux 6.1.0 ...", name the host name.
std::string deviceModel();
std::string operatingSystem();
std::string deviceName();
std::string deviceType();  // "Handheld" on the Android and iPhone kinds, else "Desktop"

// A random 32-hex-digit id, made on first use and kept in the data folder file "device-id" so it
// survives restarts; if the folder cannot be written the id lives for this run only.
std::string uniqueDeviceIdentifier();

std::string appVersion();     // QB_VERSION
std::string engineVersion();  // "QuillBox engine x.y, SDL a.b.c" (the linked SDL)

// Graphics facts: the engine reports what it knows of its renderer once it has one. An empty text or a
// negative number means "not known", and reports leave such a fact out.
struct GraphicsFacts {
  std::string deviceName;    // the renderer: "opengl", "software", ...
  std::string deviceType;    // the graphics interface kind
  std::string deviceVendor;
  int deviceID = -1;
  int memorySizeMB = -1;
};
GraphicsFacts graphics();
void SetGraphics(const GraphicsFacts& facts);
std::string graphicsDeviceName();                     // graphics().deviceName
void SetGraphicsDeviceName(const std::string& name);  // only the name

// Opens an http or https URL with the desktop's opener ("xdg-open"), started without a shell and given
// the URL as one argument. Other schemes and URLs with spaces or control characters are refused with a
// log line. Returns true when the opener was started.
bool OpenURL(const std::string& url);
// Tests replace the launcher so nothing opens a browser; it gets the argument vector and returns whether
// the start worked. Null restores the real launcher.
using Launcher = std::function<bool(const std::vector<std::string>& argv)>;
void SetLauncherForTests(Launcher launcher);

// Asks the app to quit at the end of the frame; the engine installs the handler. Without one, Quit logs.
void Quit();
void SetQuitHandler(std::function<void()> handler);

}  // namespace Device
}  // namespace qb::platform
