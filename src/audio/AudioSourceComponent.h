// AudioSourceComponent.h -- puts a platform audio source on a scene object, and loads the app's audio clips
// from the resource folder. Used by AUDIO (pooled and one-shot sources) and SYNTH (its silent source).
#pragma once

#include <memory>
#include <string>

#include "platform/audio/AudioClip.h"
#include "platform/audio/AudioSource.h"
#include "platform/scene/Component.h"

namespace qb {

// The source lives and dies with the component: destroying the scene object stops the sound and
// unregisters it from the mixer (waiting for the block in flight, see Mixer.h).
class AudioSourceComponent : public platform::Component {
 public:
  platform::AudioSource& source() { return source_; }
  const platform::AudioSource& source() const { return source_; }

  void OnDestroy() override { source_.Stop(); }

 private:
  platform::AudioSource source_;
};

// The app audio clip at a resource path ("Sounds/ackbeep", "Synth/synth_click_1"; ".wav" is tried when the
// path has no extension). A missing file returns null silently, so callers choose their own message; a file
// that exists but does not decode logs the platform's "AUDIO:" line. A clip that is still held anywhere
// (by a pooled source or the preloaded set) is handed out again instead of being read a second time.
std::shared_ptr<platform::AudioClip> LoadAppAudioClip(const std::string& path);

}  // namespace qb
