// DestroyAZZWhenFinished.h -- removes a one-shot audio source's scene object once its sound has ended.
// Used by AUDIO::PlayClip.
#pragma once

#include "platform/scene/Component.h"

namespace qb {

class AudioSourceComponent;

class DestroyAZZWhenFinished : public platform::Component {
 public:
  // Adds the component to the source's scene object and watches that source; null is ignored.
  static DestroyAZZWhenFinished* Attach(AudioSourceComponent* source);

  void Update() override;  // destroys the scene object (and the source with it) once it stopped playing

 private:
  AudioSourceComponent* azz_ = nullptr;  // on the same scene object, so it lives exactly as long as this
};

}  // namespace qb
