// AudioSourceComponent.cpp -- the app clip loader and its cache of clips that are still alive.
#include "audio/AudioSourceComponent.h"

#include <map>

#include "platform/io/Resources.h"
#include "platform/scene/StaticState.h"

namespace qb {
namespace {

// Weak, so the cache never keeps a clip alive by itself: what stays loaded is decided by its holders.
std::map<std::string, std::weak_ptr<platform::AudioClip>> g_loaded;

[[maybe_unused]] const bool g_registered = platform::RegisterStaticReset([] { g_loaded.clear(); });

}  // namespace

std::shared_ptr<platform::AudioClip> LoadAppAudioClip(const std::string& path) {
  if (auto it = g_loaded.find(path); it != g_loaded.end()) {
    if (auto alive = it->second.lock()) return alive;
  }
  // Resolve refuses absolute paths and "..", so a name sent by a game cannot reach outside the resources.
  const auto file = platform::Resources::Resolve(path, {".wav"});
  if (!file) return nullptr;
  auto clip = platform::AudioClip::Load(*file);
  if (clip) g_loaded[path] = clip;
  return clip;
}

}  // namespace qb
