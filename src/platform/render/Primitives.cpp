// Primitives.cpp -- building the built-in quad.
#include "platform/render/Primitives.h"

#include "platform/render/MeshRenderer.h"
#include "platform/render/Physics.h"
#include "platform/scene/SceneObject.h"

namespace qb::platform {

SceneObject* CreatePrimitiveQuad(const std::string& name) {
  SceneObject* quad = SceneObject::Create(name);
  auto* renderer = quad->AddComponent<MeshRenderer>();
  renderer->mesh = Mesh::Quad();
  renderer->material = Material::Load("Materials/Unlit")->Clone();  // its own, so setting its texture is local
  auto* collider = quad->AddComponent<BoxCollider>();
  collider->size = {1, 1, 0};
  return quad;
}

}  // namespace qb::platform
