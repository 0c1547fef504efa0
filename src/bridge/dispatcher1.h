// dispatcher1.h -- the one way the shell talks to the game library. Each concept has a header of its own,
// and dispatcher1 gathers them behind one name: the protocol's words (D1Opcodes), the entry points and their
// argument encodings (D1EntryPoints), the step count (D1StepRate), the camera memory (D1Camera), the device
// facts (D1DeviceFlags), the colour buffer's loan (D1PixelLoan), the 8-bit frame (D1WorkBuffer) and the game
// catalogue (D1Catalogue); suspendability is dispatcher1's own. Used by the menus, the play screen, the
// attract demo, the input producers and the pause menu.
#pragma once

#include <string>

#include "bridge/D1Camera.h"
#include "bridge/D1Catalogue.h"
#include "bridge/D1DeviceFlags.h"
#include "bridge/D1EntryPoints.h"
#include "bridge/D1Opcodes.h"
#include "bridge/D1PixelLoan.h"
#include "bridge/D1StepRate.h"
#include "bridge/D1WorkBuffer.h"
#include "platform/Types.h"

namespace qb {

struct dispatcher1 : D1EntryPoints, D1StepRate, D1Camera, D1DeviceFlags, D1PixelLoan, D1WorkBuffer, D1Catalogue {
  // Whether the current game can be left and resumed later, and how the pause menu's leave button says so.
  static bool IsSuspendable();
  static std::string GetSuspendString();
  static platform::Color GetSuspendColor();

  // Every concept's state back to its start value, in one place (the static-state reset calls it).
  static void ResetStaticState();
};

}  // namespace qb
