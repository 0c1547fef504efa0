// Resources.cpp -- resolving resource paths under the root and caching what was loaded.
#include "platform/io/Resources.h"

#include <algorithm>
#include <filesystem>
#include <fstream>
#include <map>
#include <sstream>

#include "platform/io/Log.h"
#include "platform/render/Texture2D.h"
#include "platform/scene/StaticState.h"

namespace qb::platform::Resources {
namespace {

namespace fs = std::filesystem;

// The folder and what was read from it. Fields say who sets and who clears them.
struct State {
  std::string root;  // set by SetRoot, or on first use to the default next to the executable
  std::map<std::string, std::optional<std::string>> texts;     // filled by each first read; kept for the run
  std::map<std::string, std::shared_ptr<Texture2D>> textures;  // the same; failures cached as null, logged once
};
State g;

[[maybe_unused]] const bool g_registered = RegisterStaticReset([] { g = State{}; });

std::string DefaultRoot() {
  std::error_code ec;
  fs::path exe = fs::read_symlink("/proc/self/exe", ec);
  return ec ? std::string("resources") : (exe.parent_path() / "resources").string();
}

// A resource path must stay inside the root: absolute paths and ".." parts are refused.
bool IsSafe(const std::string& path) {
  if (path.empty() || path[0] == '/') return false;
  for (const auto& part : fs::path(path))
    if (part == "..") return false;
  return true;
}

}  // namespace

const std::string& Root() {
  if (g.root.empty()) g.root = DefaultRoot();
  return g.root;
}

void SetRoot(const std::string& folder) {
  g = State{};
  g.root = folder;
}

std::optional<std::string> Resolve(const std::string& path, const std::vector<std::string>& extensions) {
  if (!IsSafe(path)) return std::nullopt;
  const fs::path base = fs::path(Root()) / path;
  std::error_code ec;
  if (fs::is_regular_file(base, ec)) return base.string();
  for (const auto& ext : extensions) {
    fs::path candidate = base;
    candidate += ext;
    if (fs::is_regular_file(candidate, ec)) return candidate.string();
  }
  return std::nullopt;
}

std::optional<std::string> TryReadText(const std::string& path) {
  if (auto it = g.texts.find(path); it != g.texts.end()) return it->second;
  std::optional<std::string> text;
  if (auto file = Resolve(path, {".txt"})) {
    std::ifstream in(*file, std::ios::binary);
    std::ostringstream out;
    out << in.rdbuf();
    if (in) text = out.str();
  }
  g.texts[path] = text;
  return text;
}

std::string ReadText(const std::string& path) {
  auto text = TryReadText(path);
  if (!text) {
    Log::Warning("RESOURCES: text resource '" + path + "' not found under '" + Root() + "'");
    return {};
  }
  return *text;
}

namespace {

std::shared_ptr<Texture2D> CachedTexture(const std::string& path, bool logMissing) {
  if (auto it = g.textures.find(path); it != g.textures.end()) return it->second;
  std::shared_ptr<Texture2D> texture;
  if (auto file = Resolve(path, {".png"})) {
    texture = Texture2D::Load(*file);
    if (texture) texture->name = path;
  } else if (logMissing) {
    Log::Warning("RESOURCES: texture '" + path + "' not found under '" + Root() + "'");
  }
  g.textures[path] = texture;
  return texture;
}

}  // namespace

std::shared_ptr<Texture2D> LoadTexture(const std::string& path) { return CachedTexture(path, true); }

std::shared_ptr<Texture2D> TryLoadTexture(const std::string& path) { return CachedTexture(path, false); }

std::vector<std::string> List(const std::string& folder) {
  std::vector<std::string> names;
  if (!folder.empty() && !IsSafe(folder)) return names;
  std::error_code ec;
  for (const auto& entry : fs::directory_iterator(fs::path(Root()) / folder, ec))
    if (entry.is_regular_file()) names.push_back(entry.path().filename().string());
  std::sort(names.begin(), names.end());
  return names;
}

}  // namespace qb::platform::Resources
