// AttentionGetter.h -- a short burst of small smileys flying from random points of the panel to one target
// point, to draw the eye there. The main menu starts one on the Play button when a game is tapped.
#pragma once

#include <vector>

#include "platform/Types.h"
#include "platform/scene/Component.h"

namespace qb {

/*
 * The component sits on a scene object of its own placed at the target (GUI pixels, z 0) and belongs to the
 * current scene. On its first frame a task starts: alpha, the eased progress, climbs with a smoothstep over
 * MaxTime seconds and the object destroys itself once MaxTime has passed, so the last drawn positions lie
 * just short of the target. Several can run at once.
 */
class AttentionGetter : public platform::Component {
 public:
  static constexpr float MaxTime = 0.6f;

  struct MyParticle {
    platform::Vector3 position;  // where it starts, GUI pixels
    float szHalf = 0;            // half its side in pixels
  };

  // Count 0 or less makes an object with no particles, which still lives its MaxTime.
  static AttentionGetter* Create(platform::Vector3 target, int count);

  std::vector<MyParticle> particles;
  float alpha = 0;

  void Start() override;
  void OnGUI() override;

 private:
  void CreateParticles(int count);
  platform::Task Animate();
};

}  // namespace qb
