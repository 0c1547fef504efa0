// MeshRenderer.h -- the component that draws a mesh with a material in the world pass (frame step 8).
// Renderers draw far to near (by world z, the camera looks along +z); equal depths keep creation order.
#pragma once

#include <memory>

#include "platform/render/Material.h"
#include "platform/render/Mesh.h"
#include "platform/scene/Component.h"

struct SDL_Renderer;

namespace qb::platform {

class Camera;

class MeshRenderer : public Component {
 public:
  std::shared_ptr<Mesh> mesh;          // may be shared between renderers
  std::shared_ptr<Material> material;  // may be shared; null draws nothing

  std::unique_ptr<Component> Clone() const override;  // shares mesh and material

  // Draws this renderer's mesh through camera onto renderer; the world pass's per-object step.
  void Render(SDL_Renderer* renderer, const Camera& camera);
};

namespace WorldRenderer {

// Every enabled MeshRenderer on an active object, far to near, through camera.
void RenderAll(SDL_Renderer* renderer, const Camera& camera);

}  // namespace WorldRenderer
}  // namespace qb::platform
