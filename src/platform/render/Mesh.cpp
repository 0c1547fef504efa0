// Mesh.cpp -- the built-in quad geometry.
#include "platform/render/Mesh.h"

namespace qb::platform {

std::shared_ptr<Mesh> Mesh::Quad() {
  auto mesh = std::make_shared<Mesh>();
  mesh->vertices = {{-0.5f, -0.5f, 0}, {0.5f, -0.5f, 0}, {-0.5f, 0.5f, 0}, {0.5f, 0.5f, 0}};
  // Both triangles share corners 1 and 2, the diagonal, which is what lets PlanCopy draw the pair
  // as one rectangle.
  mesh->triangles = {0, 2, 1, 2, 3, 1};
  mesh->uv = {{0, 0}, {1, 0}, {0, 1}, {1, 1}};
  mesh->colors.assign(4, Color::White());
  return mesh;
}

}  // namespace qb::platform
