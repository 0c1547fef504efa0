// MeshRenderer.h -- the component that draws a mesh with a material in the world pass (frame step 8).
// Renderers draw far to near (by world z, the camera looks along +z); equal depths keep creation order.
#pragma once

#include <memory>
#include <optional>

#include <SDL_rect.h>

#include "platform/render/Material.h"
#include "platform/render/Mesh.h"
#include "platform/scene/Component.h"

struct SDL_Renderer;

namespace qb::platform {

class Camera;
class FrameRecord;

class MeshRenderer : public Component {
 public:
  std::shared_ptr<Mesh> mesh;          // may be shared between renderers
  std::shared_ptr<Material> material;  // may be shared; null draws nothing

  std::unique_ptr<Component> Clone() const override;  // shares mesh and material
};

// The world half of frame step 8, in two steps so the engine can tell an unchanged frame before drawing it.
namespace WorldRenderer {

// Projects every enabled MeshRenderer on an active object through camera, far to near, into the prepared frame.
// Reads meshes, materials and transforms only; draws nothing.
void Prepare(const Camera& camera);
// Writes what the prepared frame shows into record as one item, bounded by the screen box of all its vertices.
void Record(FrameRecord& record);
// Puts the prepared frame on renderer (uploading changed textures first). Call after Prepare in the same frame.
void Draw(SDL_Renderer* renderer);
// A screen rectangle, in whole pixels, that one of the prepared frame's opaque picture copies (a game's picture)
// overwrites entirely, a pixel in from its edges against rounding; nullopt when there is none. The engine's clear
// leaves it out. Call after Prepare.
std::optional<SDL_Rect> OpaqueCover();
// Drops the prepared frame and the textures it holds (engine shutdown).
void Clear();

}  // namespace WorldRenderer
}  // namespace qb::platform
