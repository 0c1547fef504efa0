// RenderPath.cpp -- the GPU device check, the remembered verdict and its key.
#include "platform/render/RenderPath.h"

#include <SDL.h>

#include <cstdlib>
#include <filesystem>
#include <fstream>
#include <vector>

#include "platform/io/Prefs.h"

namespace qb::platform::RenderPath {
namespace {

namespace fs = std::filesystem;

constexpr const char* kSoftwareGlKey = "ENGINE.softwareGlOn";  // the fingerprint of the display and GPU found so

// The DRM device nodes a GL driver could use ("card0", "renderD128", ...), in directory order.
std::vector<std::string> GpuNodes() {
  std::vector<std::string> nodes;
  std::error_code error;
  for (const fs::directory_entry& entry : fs::directory_iterator("/dev/dri", error)) {
    const std::string name = entry.path().filename().string();
    if (name.starts_with("card") || name.starts_with("renderD")) nodes.push_back(name);
  }
  return nodes;
}

std::string FirstLine(const fs::path& file) {
  std::ifstream in(file);
  std::string line;
  std::getline(in, line);
  return line;
}

// What the verdict depends on: the video driver and display SDL talks to, and each GPU node's device ids, kernel
// driver and that driver's version where the kernel reports one.
std::string Fingerprint(const std::vector<std::string>& nodes) {
  const char* video = SDL_GetCurrentVideoDriver();
  const char* display = std::getenv("WAYLAND_DISPLAY");
  if (!display || !*display) display = std::getenv("DISPLAY");
  std::string print = std::string(video ? video : "?") + " " + (display ? display : "");
  for (const std::string& node : nodes) {
    const fs::path device = fs::path("/sys/class/drm") / node / "device";
    std::error_code error;
    const std::string driver = fs::read_symlink(device / "driver", error).filename().string();
    print += " " + node + ":" + FirstLine(device / "vendor") + ":" + FirstLine(device / "device") + ":" + driver + ":" +
             FirstLine(fs::path("/sys/module") / driver / "version");
  }
  return print;
}

}  // namespace

Choice Choose() {
  if (const char* forced = std::getenv("SDL_RENDER_DRIVER"); forced && *forced) return {Kind::AsForced, "SDL_RENDER_DRIVER"};
#ifdef __EMSCRIPTEN__
  return {Kind::Accelerated, {}};  // the page's WebGL: the browser knows its GPU, the page cannot look
#endif
  const std::vector<std::string> nodes = GpuNodes();
  if (nodes.empty()) return {Kind::Software, "no GPU"};
  if (Prefs::GetString(kSoftwareGlKey) == Fingerprint(nodes)) return {Kind::Software, "no GPU, as found before on this display"};
  return {Kind::Accelerated, {}};
}

bool IsSoftwareGl(const std::string& glRenderer) {
  for (const char* name : {"llvmpipe", "softpipe", "swrast", "Software Rasterizer"})
    if (glRenderer.find(name) != std::string::npos) return true;
  return false;
}

void RememberSoftwareGl() { Prefs::SetString(kSoftwareGlKey, Fingerprint(GpuNodes())); }

}  // namespace qb::platform::RenderPath
