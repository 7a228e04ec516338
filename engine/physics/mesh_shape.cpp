/*
 * Finds an object's mesh through its source component and answers the bounds query from that same
 * lookup.
 */
#include "engine/physics/mesh_shape.h"

#include "engine/scene/game_object.h"

namespace yw {

std::shared_ptr<const MeshShape> meshShapeOf(const GameObject& o) {
  const MeshShapeSource* s = o.getComponent<MeshShapeSource>();
  return s ? s->meshShape() : nullptr;
}

bool meshBoundsOf(const GameObject& o, Bounds& out) {
  const std::shared_ptr<const MeshShape> m = meshShapeOf(o);
  // On failure `out` keeps the caller's value.
  if (!m) return false;
  out = m->shapeBounds();
  return true;
}

}  // namespace yw
