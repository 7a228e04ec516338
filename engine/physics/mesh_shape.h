#pragma once
// What the colliders that fit themselves (box, sphere, capsule, convex hull)
// need of the mesh drawn on their object. Physics declares it so that it needs
// nothing of the render library, which implements it: a Mesh is a MeshShape,
// and an object's MeshFilter is its MeshShapeSource.
#include <memory>
#include <vector>

#include "engine/core/bounds.h"

namespace yw {

class GameObject;

class MeshShape {
 public:
  virtual ~MeshShape() = default;
  // Local bounds of the points (derived from them when never computed).
  virtual Bounds shapeBounds() const = 0;
  // Appends the points: the vertex positions.
  virtual void appendShapePoints(std::vector<Vec3>& out) const = 0;
};

// A component that carries its object's mesh.
class MeshShapeSource {
 public:
  virtual ~MeshShapeSource() = default;
  // Null while the object has no mesh.
  virtual std::shared_ptr<const MeshShape> meshShape() const = 0;
};

// The mesh on `o`; null without a MeshShapeSource or its mesh.
std::shared_ptr<const MeshShape> meshShapeOf(const GameObject& o);
// Local bounds of the mesh on `o`; false when it has none.
bool meshBoundsOf(const GameObject& o, Bounds& out);

}  // namespace yw
