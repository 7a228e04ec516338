#pragma once
// Triangle meshes, procedural primitives, and the components that place a mesh
// in the scene: MeshFilter (which mesh) and MeshRenderer (how it is drawn).
#include <memory>
#include <string>
#include <vector>

#include "engine/core/bounds.h"
#include "engine/core/math.h"
#include "engine/physics/mesh_shape.h"
#include "engine/scene/component.h"

namespace yw {

class Material;

struct Vertex {
  Vec3 position;
  Vec3 normal;
  Vec2 uv;
};

// A MeshShape too: the colliders that fit themselves read its bounds and points.
class Mesh : public MeshShape {
 public:
  std::string name;
  std::vector<Vertex> vertices;
  std::vector<unsigned> indices;  // triangles, clockwise seen from outside (left-handed)

  // Local bounds of the vertices.
  Bounds bounds() const;
  void recalculateBounds();
  Bounds shapeBounds() const override;
  void appendShapePoints(std::vector<Vec3>& out) const override;

  // Unit primitives centred on the origin: cube 1x1x1, cylinder of height 2
  // and radius 0.5 along y, sphere of radius 0.5, plane 10x10 in xz facing +y,
  // capsule of height 2 and radius 0.5 along y. Shared, immutable.
  static std::shared_ptr<const Mesh> cube();
  static std::shared_ptr<const Mesh> cylinder();
  static std::shared_ptr<const Mesh> sphere();
  static std::shared_ptr<const Mesh> plane();
  static std::shared_ptr<const Mesh> capsule();
  // A coarser version of a round primitive above, drawn when it covers few
  // pixels; null for any other mesh.
  static std::shared_ptr<const Mesh> coarse(const Mesh* mesh);

  // Bumped when the geometry changes so backends can re-upload.
  unsigned version = 0;

 private:
  Bounds bounds_;
};

class MeshFilter : public Component, public MeshShapeSource {
 public:
  std::shared_ptr<const Mesh> mesh;
  std::shared_ptr<const MeshShape> meshShape() const override { return mesh; }
};

class MeshRenderer : public Component {
 public:
  MeshRenderer() = default;
  MeshRenderer(const MeshRenderer& other);
  std::shared_ptr<Material> material;  // shared between renderers unless copied
  bool castShadows = true;
  // The renderer's own material: copies the shared one on first call.
  Material& ownMaterial();
  // World bounds of the mesh on this object (empty when it has no MeshFilter).
  Bounds worldBounds() const;

  // The MeshFilter on this object (looked up once, then cached while it lives).
  const MeshFilter* filter() const;
  // Live renderers (enabled, on active objects), in no particular order.
  static const std::vector<MeshRenderer*>& all();
  void onEnable() override;
  void onDisable() override;

 private:
  mutable WeakRef<Component> filter_;
  int slot_ = -1;
};

}  // namespace yw
