// dispatcher1.cpp -- suspendability, and the one reset of every dispatcher1 concept's state.
#include "bridge/dispatcher1.h"

#include <algorithm>
#include <iterator>
#include <string_view>

#include "platform/scene/StaticState.h"

namespace qb {

namespace {

// SKUs of games that cannot be suspended, besides every SKU beginning with "vv".
constexpr std::string_view kUnsuspendableSkus[] = {"fun2", "misc1", "test"};

const bool registered = platform::RegisterStaticReset([] { dispatcher1::ResetStaticState(); });

}  // namespace

void dispatcher1::ResetStaticState() {
  (void)registered;
  D1EntryPoints::state = {};
  D1StepRate::state = {};
  D1Camera::state = {};
  D1DeviceFlags::state = {};
  D1PixelLoan::state = {};
  D1WorkBuffer::state = {};
  D1Catalogue::state = {};
}

bool dispatcher1::IsSuspendable() {
  const std::string& sku = currentgamesku();
  if (sku.starts_with("vv")) return false;
  return std::find(std::begin(kUnsuspendableSkus), std::end(kUnsuspendableSkus), sku) == std::end(kUnsuspendableSkus);
}

std::string dispatcher1::GetSuspendString() { return IsSuspendable() ? "SUSPEND" : "QUIT"; }

platform::Color dispatcher1::GetSuspendColor() {
  return IsSuspendable() ? platform::Color{1.0f, 0.92f, 0.016f, 1.0f} : platform::Color{1.0f, 0.0f, 0.0f, 1.0f};
}

}  // namespace qb
