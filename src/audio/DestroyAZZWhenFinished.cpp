// DestroyAZZWhenFinished.cpp -- the per-frame check of a one-shot source.
#include "audio/DestroyAZZWhenFinished.h"

#include "audio/AudioSourceComponent.h"
#include "platform/scene/SceneObject.h"

namespace qb {

DestroyAZZWhenFinished* DestroyAZZWhenFinished::Attach(AudioSourceComponent* source) {
  if (source == nullptr) return nullptr;
  auto* watcher = source->sceneObject()->AddComponent<DestroyAZZWhenFinished>();
  watcher->azz_ = source;
  return watcher;
}

void DestroyAZZWhenFinished::Update() {
  // isPlaying is true from Play until the mixer has rendered the clip's end, so the first frames are safe.
  if (azz_ != nullptr && !azz_->source().isPlaying()) platform::Destroy(sceneObject());
}

}  // namespace qb
