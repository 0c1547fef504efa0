// Resources.h -- the app's read-only resource folder: text resources and textures by path, loaded on first use.
// Paths are relative to the root and use "/" ("Materials/Unlit", "Textures/white32x32"); without an extension a
// text resource is looked up as ".txt" and a texture as ".png". Failures log "RESOURCES: ..." and return empty.
#pragma once

#include <functional>
#include <memory>
#include <optional>
#include <string>
#include <vector>

namespace qb::platform {

class Texture2D;

namespace Resources {

// <folder of the executable>/resources unless SetRoot was called.
const std::string& Root();
void SetRoot(const std::string& folder);  // also drops the caches

// The full file path for a resource, trying the path as given, then with each extension; nullopt if none exists.
std::optional<std::string> Resolve(const std::string& path, const std::vector<std::string>& extensions);

std::string ReadText(const std::string& path);  // empty and a log line when missing
std::optional<std::string> TryReadText(const std::string& path);  // silent when missing
// Shared and kept: every caller gets the same texture. Null and a log line when missing or undecodable.
std::shared_ptr<Texture2D> LoadTexture(const std::string& path);
// The same without a log line when the picture does not exist (names that come from a game).
std::shared_ptr<Texture2D> TryLoadTexture(const std::string& path);
// The file names (without folders) directly inside a resource folder, sorted; empty when it does not exist.
std::vector<std::string> List(const std::string& folder);

// A folder whose files come after the start (the browser build fetches its sounds once the first frame is up)
// is announced here when they are readable, between two frames; set by the app's wiring.
inline std::function<void(const std::string& folder)> folderArrived;

}  // namespace Resources
}  // namespace qb::platform
