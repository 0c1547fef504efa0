// UIButtonOverlayManager.cpp -- the control areas, the point test and the finger owners.
#include "touch/UIButtonOverlayManager.h"

#include <algorithm>

#include "bridge/PlayState.h"
#include "platform/device/Screen.h"
#include "platform/io/Log.h"
#include "platform/scene/SceneObject.h"
#include "platform/scene/StaticState.h"
#include "platform/scene/Time.h"
#include "touch/MicroTouch.h"

namespace qb {

namespace {

using FingerOwner = UIButtonOverlayManager::FingerOwner;
constexpr size_t kFingerSlots = UIButtonOverlayManager::kFingerSlots;

void ForgetFingers() {
  UIButtonOverlayManager::state.fingers = {};
  UIButtonOverlayManager::state.nextFinger = 0;
}

// A slot whose touch ended on an earlier frame is freed on the way: its finger id may come back as a
// new touch that is never seen beginning (a tap within one frame).
FingerOwner* FindFinger(int fingerId, int frame) {
  for (FingerOwner& slot : UIButtonOverlayManager::state.fingers) {
    if (slot.used && slot.endedFrame >= 0 && slot.endedFrame != frame) slot.used = false;
    if (slot.used && slot.fingerId == fingerId) return &slot;
  }
  return nullptr;
}

FingerOwner& NewFinger(int fingerId) {
  UIButtonOverlayManager::State& record = UIButtonOverlayManager::state;
  auto free = std::find_if(record.fingers.begin(), record.fingers.end(), [](const FingerOwner& s) { return !s.used; });
  FingerOwner& slot = free != record.fingers.end() ? *free : record.fingers[record.nextFinger++ % kFingerSlots];
  slot = {true, fingerId, -1, -1, nullptr};
  return slot;
}

platform::Vector3 ToGui(platform::Vector3 pos) {
  return {pos.x, static_cast<float>(platform::Screen::height()) - pos.y, pos.z};
}

// The manager counts only while its container is the current one: a layout replaced this frame is still
// in the scene until the frame ends, and its manager must not take the new layout's areas.
UIButtonOverlayManager* LiveInstance() {
  UIButtonOverlayManager* m = UIButtonOverlayManager::instance;
  if (!m || m->destroyPending() || m->sceneObject()->destroyPending()) return nullptr;
  return m->sceneObject() == PlayState::CurrentUIButtons ? m : nullptr;
}

[[maybe_unused]] const bool registered = platform::RegisterStaticReset([] { UIButtonOverlayManager::state = {}; });

}  // namespace

UIButtonOverlayManager::State UIButtonOverlayManager::state;

void UIButtonOverlayManager::AddFunction(const void* owner, Check check) {
  platform::SceneObject* container = PlayState::CurrentUIButtons;
  if (!container) {
    platform::Log::Error("UIButtonOverlayManager.AddFunction(): STATE.CurrentUIButtons doesn't exist yet!");
    return;
  }
  if (!LiveInstance()) {
    instance = container->AddComponent<UIButtonOverlayManager>();
    ForgetFingers();  // owners recorded for the last layout's controls mean nothing to this one
  }
  instance->CheckFunctions.push_back({owner, std::move(check)});
}

void UIButtonOverlayManager::RemoveFunctions(const void* owner) {
  if (!instance) return;  // a dying manager is cleaned too: it still answers until the frame ends
  std::erase_if(instance->CheckFunctions, [owner](const Entry& e) { return e.owner == owner; });
}

const void* UIButtonOverlayManager::FirstOwnerAt(platform::Vector3 pos) {
  const UIButtonOverlayManager* live = LiveInstance();
  if (!live) return nullptr;
  const platform::Vector3 gui = ToGui(pos);
  for (const Entry& entry : live->CheckFunctions)
    if (entry.check(gui)) return entry.owner;
  return nullptr;
}

bool UIButtonOverlayManager::CheckBlockedAll(platform::Vector3 pos) { return FirstOwnerAt(pos) != nullptr; }

const void* UIButtonOverlayManager::OwnerOf(const MicroTouch& touch) {
  if (!LiveInstance()) return nullptr;
  const int frame = platform::Time::frameCount();
  FingerOwner* finger = FindFinger(touch.fingerId, frame);
  switch (touch.phase) {
    case platform::TouchPhase::Began:
      if (finger && finger->beganFrame == frame) return finger->owner;  // settled by an earlier reader this frame
      if (!finger) finger = &NewFinger(touch.fingerId);
      *finger = {true, touch.fingerId, frame, -1, FirstOwnerAt(touch.position)};
      return finger->owner;
    case platform::TouchPhase::Ended:
    case platform::TouchPhase::Canceled:
      if (finger) finger->endedFrame = frame;
      break;
    default:
      break;
  }
  return finger ? finger->owner : FirstOwnerAt(touch.position);
}

bool UIButtonOverlayManager::IsPictureFinger(const MicroTouch& touch) { return LiveInstance() && !OwnerOf(touch); }

void UIButtonOverlayManager::OnDestroy() {
  if (instance == this) instance = nullptr;
}

}  // namespace qb
