// PlaneInvertedUVs.cpp -- flips the v of every texture coordinate of the object's mesh once.
#include "presentation/PlaneInvertedUVs.h"

#include "platform/render/MeshRenderer.h"
#include "platform/scene/SceneObject.h"

namespace qb {

void PlaneInvertedUVs::Start() {
  if (auto* renderer = sceneObject()->GetComponent<platform::MeshRenderer>(); renderer && renderer->mesh)
    for (auto& uv : renderer->mesh->uv) uv.y = 1.0f - uv.y;
  platform::Destroy(this);
}

}  // namespace qb
