// Primitives.h -- ready-made scene objects: the built-in quad.
#pragma once

#include <string>

namespace qb::platform {

class SceneObject;

// A new object (named "Quad" unless given a name) with a 1 × 1 quad mesh of its own (centred, z = 0 plane,
// uv (0, 0) bottom-left), a MeshRenderer with its own copy of "Materials/Unlit", and a 1 × 1 × 0 BoxCollider.
SceneObject* CreatePrimitiveQuad(const std::string& name = "Quad");

}  // namespace qb::platform
