// AttentionGetter.cpp -- the particles' start points, the eased flight and its drawing.
#include "ui/AttentionGetter.h"

#include "platform/device/Screen.h"
#include "platform/gui/Gui.h"
#include "platform/scene/Random.h"
#include "platform/scene/SceneObject.h"
#include "platform/scene/Time.h"
#include "ui/LAZY.h"
#include "ui/MR.h"

namespace qb {

namespace {

constexpr int kDepthAboveEverything = -1000;

}  // namespace

AttentionGetter* AttentionGetter::Create(platform::Vector3 target, int count) {
  platform::SceneObject* object = platform::SceneObject::Create("AttentionGetter.Create();");
  auto* getter = object->AddComponent<AttentionGetter>();
  object->transform().localPosition = target;
  getter->CreateParticles(count);
  return getter;
}

// Spread over the panel's width and the usable height; sizes relative to the screen width.
void AttentionGetter::CreateParticles(int count) {
  particles.clear();
  const float SW = static_cast<float>(platform::Screen::width());
  const float left = MR::X();
  const float top = MR::Y();
  for (int i = 0; i < count; ++i) {
    MyParticle p;
    p.position.x = platform::Random::Range(left, left + MR::W());
    p.position.y = platform::Random::Range(top, top + MR::H());
    p.szHalf = platform::Random::Range(0.002f, 0.02f) * SW;
    particles.push_back(p);
  }
}

void AttentionGetter::Start() { StartTask(Animate()); }

platform::Task AttentionGetter::Animate() {
  float t = 0;
  alpha = 0;
  co_await platform::NextFrame();
  for (;;) {
    t += platform::Time::deltaTime();
    if (t >= MaxTime) {
      platform::Destroy(sceneObject());
      co_return;
    }
    const float u = t / MaxTime;
    alpha = (3 - 2 * u) * u * u;
    co_await platform::NextFrame();
  }
}

void AttentionGetter::OnGUI() {
  platform::Gui::depth = kDepthAboveEverything;
  platform::Gui::clickThrough = true;  // the burst flies over the list, whose rows must still take taps
  const platform::Vector3 target = transform().position();
  for (const MyParticle& p : particles) {
    const platform::Vector3 at = p.position + (target - p.position) * alpha;
    platform::Gui::DrawTexture({at.x - p.szHalf, at.y - p.szHalf, 2 * p.szHalf, 2 * p.szHalf}, LAZY::t2d_smiley());
  }
}

}  // namespace qb
