#include "engine/physics/mesh_bounds.h"

#include "engine/scene/game_object.h"

namespace yw {

bool meshBoundsOf(const GameObject& o, Bounds& out) {
  const MeshFilter* f = o.getComponent<MeshFilter>();
  if (!f || !f->mesh) return false;
  out = f->mesh->bounds();
  if (out.extents == Vec3(0) && !f->mesh->vertices.empty()) {
    // Bounds never computed for this mesh: derive them from the vertices.
    Vec3 lo = f->mesh->vertices[0].position, hi = lo;
    for (const Vertex& v : f->mesh->vertices) {
      lo = glm::min(lo, v.position);
      hi = glm::max(hi, v.position);
    }
    out.center = (lo + hi) * 0.5f;
    out.extents = (hi - lo) * 0.5f;
  }
  return true;
}

}  // namespace yw
