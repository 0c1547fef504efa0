// Mesh.h -- triangle geometry for world renderers: positions, triangles, texture coordinates, vertex colours.
// Plain data: edit the arrays directly; a renderer reads them every frame, so changes show at the next render.
#pragma once

#include <memory>
#include <vector>

#include "platform/Types.h"

namespace qb::platform {

struct Mesh {
  std::vector<Vector3> vertices;  // object space
  std::vector<int> triangles;     // three vertex indices per triangle; out-of-range triangles are skipped
  std::vector<Vector2> uv;        // one per vertex (missing entries read as (0, 0)); v = 0 is texture row 0
  std::vector<Color> colors;      // one per vertex (missing entries read as white)

  // A new 1 × 1 quad centred on its origin in the z = 0 plane: vertices bottom-left, bottom-right, top-left,
  // top-right; uv (0, 0) at the bottom-left corner, (1, 1) at the top-right.
  static std::shared_ptr<Mesh> Quad();
};

}  // namespace qb::platform
