// UIButtonOverlayManager.h -- the registry of the touch controls' areas, so that a touch on a control is
// not also a touch on the game picture, and the record of which control each finger began on. Lives on
// the layout's container; the controls register, the play screen asks.
#pragma once

#include <array>
#include <cstddef>
#include <functional>
#include <vector>

#include "platform/Types.h"
#include "platform/scene/Component.h"

namespace qb {

struct MicroTouch;

/*
 * A finger belongs to what it first touched: a finger that lands on a control stays the controls' when it
 * slides onto the picture, and one that lands on the picture stays the picture's when it slides over a
 * control. The owner is settled on the frame the touch begins, by the first registered area that holds the
 * point then; a finger already down when the layout was made is judged by where it is. The record has room
 * for kFingerSlots fingers and reuses the oldest slot beyond that, so it allocates nothing.
 */
class UIButtonOverlayManager : public platform::Component {
 public:
  using Check = std::function<bool(platform::Vector3 gui)>;  // GUI coordinates
  struct Entry {
    const void* owner;  // the control; used only to tell controls apart, never dereferenced
    Check check;
  };

  // The control each finger began on, in kFingerSlots slots.
  static constexpr size_t kFingerSlots = 16;
  struct FingerOwner {
    bool used = false;
    int fingerId = 0;
    int beganFrame = -1;
    int endedFrame = -1;  // the frame its touch was seen ending; the slot frees after that frame
    const void* owner = nullptr;
  };

  // Fields say who sets and who clears them; the static-state reset puts them back.
  struct State {
    UIButtonOverlayManager* instance = nullptr;  // set by AddFunction when it makes a manager, cleared when
                                                 // that manager is destroyed
    std::array<FingerOwner, kFingerSlots> fingers;  // filled by OwnerOf; cleared with each new manager
    size_t nextFinger = 0;  // the slot a new finger takes when none is free
  };
  static State state;

  static constexpr UIButtonOverlayManager*& instance = state.instance;  // the live manager, or null
  std::vector<Entry> CheckFunctions;  // in registration order

  // Registers a control's area on the manager of STATE.CurrentUIButtons, making the manager when there is
  // none; logs an error and does nothing while there is no container.
  static void AddFunction(const void* owner, Check check);
  static void RemoveFunctions(const void* owner);  // a control going away

  // Whether a registered area holds the point (pointer coordinates); false with no manager.
  static bool CheckBlockedAll(platform::Vector3 pos);
  // The control the touch's finger belongs to; null when it is the picture's, or with no manager.
  static const void* OwnerOf(const MicroTouch& touch);
  static bool IsPictureFinger(const MicroTouch& touch);  // a manager exists and the finger is not a control's

  void OnDestroy() override;

 private:
  static const void* FirstOwnerAt(platform::Vector3 pos);
};

}  // namespace qb
