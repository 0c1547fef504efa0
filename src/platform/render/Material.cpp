// Material.cpp -- parsing material text resources and keeping the loaded ones.
#include "platform/render/Material.h"

#include <map>
#include <sstream>

#include "wire/Text.h"
#include "platform/io/Log.h"
#include "platform/io/Resources.h"
#include "platform/scene/StaticState.h"

namespace qb::platform {
namespace {

// Keyed by the path exactly as the caller gave it; it also holds the defaults made for missing
// resources.
std::map<std::string, std::shared_ptr<Material>> g_loaded;
[[maybe_unused]] const bool g_registered = RegisterStaticReset([] { g_loaded.clear(); });

struct BlendName {
  const char* name;
  BlendMode mode;
};
constexpr BlendName kBlendNames[] = {
    {"opaque", BlendMode::Opaque},
    {"alpha", BlendMode::Alpha},
    {"vertex_color_texture", BlendMode::VertexColorTexture},
    {"vertex_color", BlendMode::VertexColor},
};

// Reads up to n comma-separated floats; false when fewer than `need` parse.
bool ReadFloats(const std::string& value, float* out, int n, int need) {
  std::istringstream in(value);
  int got = 0;
  for (std::string part; got < n && std::getline(in, part, ',');) {
    try {
      size_t used = 0;
      // std::stof throws on an empty or non-numeric part, which rejects the whole value; out may
      // by then hold the earlier numbers, so callers use it only on true.
      out[got] = std::stof(wire::Trim(part), &used);
    } catch (...) {
      return false;
    }
    ++got;
  }
  return got >= need;
}

bool Apply(Material& m, const std::string& key, const std::string& value) {
  if (key == "blend") {
    for (const auto& b : kBlendNames)
      if (value == b.name) return m.blend = b.mode, true;
    return false;
  }
  if (key == "texture") {
    m.mainTexture = Resources::LoadTexture(value);
    return true;  // a missing texture was logged by Resources; the material still loads
  }
  if (key == "color") {
    // Alpha may be left out: "1, 0, 0" fills three entries and keeps the preset 1, giving opaque
    // red.
    float c[4] = {1, 1, 1, 1};
    if (!ReadFloats(value, c, 4, 3)) return false;
    m.color = {c[0], c[1], c[2], c[3]};
    return true;
  }
  float v[2];
  // A value that does not parse falls through to the final false, so Parse logs it like an unknown
  // key and the field keeps its former value.
  if (key == "texture_scale" && ReadFloats(value, v, 2, 2)) return m.mainTextureScale = {v[0], v[1]}, true;
  if (key == "texture_offset" && ReadFloats(value, v, 2, 2)) return m.mainTextureOffset = {v[0], v[1]}, true;
  return false;
}

}  // namespace

std::shared_ptr<Material> Material::Parse(const std::string& text, const std::string& name) {
  auto material = std::make_shared<Material>();
  material->name = name;
  std::istringstream in(text);
  for (std::string line; std::getline(in, line);) {
    // Everything from the first # on is dropped, so a value cannot contain one; without a #, find
    // gives npos and the whole line stays.
    line = wire::Trim(line.substr(0, line.find('#')));
    if (line.empty()) continue;
    const auto eq = line.find('=');
    const std::string key = wire::Trim(line.substr(0, eq));
    // Only the first = separates, so later ones belong to the value. When there is none, the check
    // comes before eq + 1, which would wrap round to 0.
    const std::string value = eq == std::string::npos ? "" : wire::Trim(line.substr(eq + 1));
    // A bad line costs only itself: the lines after it still apply, and a repeated key overwrites
    // the earlier one.
    if (eq == std::string::npos || !Apply(*material, key, value))
      Log::Warning("MATERIAL: '" + name + "': cannot use line '" + line + "'");
  }
  return material;
}

std::shared_ptr<Material> Material::Load(const std::string& path) {
  if (auto it = g_loaded.find(path); it != g_loaded.end()) return it->second;
  std::shared_ptr<Material> material;
  if (auto text = Resources::TryReadText(path)) {
    material = Parse(*text, path);
  } else {
    Log::Warning("MATERIAL: '" + path + "' not found; using the default unlit material");
    material = std::make_shared<Material>();
    material->name = path;
  }
  // The default for a missing path is kept too, so later calls return it without looking again or
  // logging until the static reset empties the map.
  g_loaded[path] = material;
  return material;
}

}  // namespace qb::platform
