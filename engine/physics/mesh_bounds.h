#pragma once
// Local bounds of the mesh on an object, for colliders that fit themselves.
#include "engine/render/mesh.h"

namespace yw {

class GameObject;

// False when the object has no MeshFilter with a mesh.
bool meshBoundsOf(const GameObject& o, Bounds& out);

}  // namespace yw
