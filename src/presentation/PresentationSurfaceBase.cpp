// PresentationSurfaceBase.cpp -- the plane arithmetic and the touch target shared by both surfaces.
#include "presentation/PresentationSurfaceBase.h"

#include "platform/render/MeshRenderer.h"
#include "platform/render/Primitives.h"
#include "platform/scene/SceneObject.h"

namespace qb {

using platform::Vector3;

// A zero height gives width 0 instead of a division by zero; 320 × 200 gives 320 × 10 / 200 = 16
// units.
float PresentationSurfaceBase::PlaneWidth() const {
  return height == 0 ? 0.0f : static_cast<float>(width) * NominalPlaneHeight / static_cast<float>(height);
}

// Only the surface's position is added, so the corners hold for a surface that is neither rotated
// nor scaled.
Vector3 PresentationSurfaceBase::UpperLeftCorner() const {
  return transform().position() + Vector3{-0.5f * PlaneWidth(), 0.5f * NominalPlaneHeight, 0};
}

Vector3 PresentationSurfaceBase::LowerRightCorner() const {
  return transform().position() + Vector3{0.5f * PlaneWidth(), -0.5f * NominalPlaneHeight, 0};
}

void PresentationSurfaceBase::CreateTouchTarget() {
  go_Touch = platform::CreatePrimitiveQuad("go_Touch");
  go_Touch->transform().SetParent(&transform(), false);
  go_Touch->transform().localPosition = {0, 0, 0};
  // The scale is taken once, so changing width or height afterwards does not resize the target.
  go_Touch->transform().localScale = {PlaneWidth(), NominalPlaneHeight, 1};
  platform::Destroy(go_Touch->GetComponent<platform::MeshRenderer>());  // hit by rays, never drawn
}

}  // namespace qb
