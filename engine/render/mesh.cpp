/*
 * Builds mesh geometry and ties it to scene objects for drawing. The primitives come from helpers
 * that append vertices and clockwise triangles; each primitive is built once, on first request,
 * and then shared, so its address identifies it when a coarser version is looked up. Renderers
 * join a common list while enabled and remember their slot in it, which makes removal cheap. World
 * bounds come from the stored local bounds, so these must be recalculated after vertices change.
 */
#include "engine/render/mesh.h"

#include <cmath>

#include "engine/render/material.h"
#include "engine/scene/game_object.h"

namespace yw {

Bounds Mesh::bounds() const { return bounds_; }

// All-zero extents count as never computed. The derived box is not stored, so the next call walks
// the vertices again.
Bounds Mesh::shapeBounds() const {
  if (bounds_.extents != Vec3(0) || vertices.empty()) return bounds_;
  // Bounds never computed for this mesh: derive them from the vertices.
  Vec3 lo = vertices[0].position, hi = lo;
  for (const Vertex& v : vertices) {
    lo = glm::min(lo, v.position);
    hi = glm::max(hi, v.position);
  }
  return {(lo + hi) * 0.5f, (hi - lo) * 0.5f};
}

// Appends without clearing out. Corners duplicated between faces are repeated: the cube adds 24
// points, not 8.
void Mesh::appendShapePoints(std::vector<Vec3>& out) const {
  out.reserve(out.size() + vertices.size());
  for (const Vertex& v : vertices) out.push_back(v.position);
}

void Mesh::recalculateBounds() {
  if (vertices.empty()) {
    bounds_ = {};
    return;
  }
  Vec3 lo = vertices[0].position, hi = lo;
  for (auto& v : vertices) {
    lo = glm::min(lo, v.position);
    hi = glm::max(hi, v.position);
  }
  bounds_.center = (lo + hi) * 0.5f;
  bounds_.extents = (hi - lo) * 0.5f;
  ++version;
}

namespace {

// Adds a quad a-b-c-d; `clockwise` tells how a-b-c-d turns seen from the side
// the normal points to. Triangles are emitted clockwise from that side either way.
void quad(Mesh& m, Vec3 a, Vec3 b, Vec3 c, Vec3 d, Vec3 n, bool clockwise = true) {
  const unsigned base = unsigned(m.vertices.size());
  m.vertices.push_back({a, n, {0, 0}});
  m.vertices.push_back({b, n, {0, 1}});
  m.vertices.push_back({c, n, {1, 1}});
  m.vertices.push_back({d, n, {1, 0}});
  static constexpr unsigned cw[] = {0, 1, 2, 0, 2, 3}, ccw[] = {0, 2, 1, 0, 3, 2};
  for (unsigned i : clockwise ? cw : ccw) m.indices.push_back(base + i);
}

std::shared_ptr<const Mesh> makeCube() {
  auto m = std::make_shared<Mesh>();
  m->name = "Cube";
  const float h = 0.5f;
  // Each face's corners run counter-clockwise seen from outside (u right, v up).
  quad(*m, {-h, -h, h}, {-h, h, h}, {h, h, h}, {h, -h, h}, {0, 0, 1}, false);        // +z
  quad(*m, {h, -h, -h}, {h, h, -h}, {-h, h, -h}, {-h, -h, -h}, {0, 0, -1}, false);   // -z
  quad(*m, {h, -h, h}, {h, h, h}, {h, h, -h}, {h, -h, -h}, {1, 0, 0}, false);        // +x
  quad(*m, {-h, -h, -h}, {-h, h, -h}, {-h, h, h}, {-h, -h, h}, {-1, 0, 0}, false);   // -x
  quad(*m, {-h, h, -h}, {h, h, -h}, {h, h, h}, {-h, h, h}, {0, 1, 0}, false);        // +y
  quad(*m, {-h, -h, h}, {h, -h, h}, {h, -h, -h}, {-h, -h, -h}, {0, -1, 0}, false);   // -y
  m->recalculateBounds();
  return m;
}

// A surface of revolution about y from a profile of (radius, y, normal) rings.
struct Ring {
  float r, y;
  Vec2 n;  // (radial, y) normal
};

// Rings must run from bottom to top, or the triangles face inwards, and there must be at least
// two, since v divides by their count minus one. A ring of radius zero closes the shape at a pole.
void lathe(Mesh& m, const std::vector<Ring>& rings, int segments) {
  const unsigned base = unsigned(m.vertices.size());
  for (size_t i = 0; i < rings.size(); ++i)
    for (int s = 0; s <= segments; ++s) {
      // The last column repeats the first position with u = 1 instead of 0, so the texture does
      // not run backwards across the seam; that is why a ring holds segments + 1 vertices.
      const float a = float(s) / float(segments) * 6.2831853f;
      const float cx = std::sin(a), cz = std::cos(a);
      // The tiny offset keeps normalize from dividing by zero when a ring has a zero normal.
      Vec3 n = glm::normalize(Vec3(cx * rings[i].n.x, rings[i].n.y, cz * rings[i].n.x) + Vec3(1e-9f));
      m.vertices.push_back({{cx * rings[i].r, rings[i].y, cz * rings[i].r}, n,
                            {float(s) / float(segments), float(i) / float(rings.size() - 1)}});
    }
  const unsigned stride = unsigned(segments + 1);
  for (unsigned i = 0; i + 1 < rings.size(); ++i)
    for (unsigned s = 0; s < unsigned(segments); ++s) {
      const unsigned a = base + i * stride + s, b = a + stride, c = b + 1, d = a + 1;
      // a-b-c-d turns counter-clockwise seen from outside; emit clockwise.
      for (unsigned k : {a, c, b, a, d, c}) m.indices.push_back(k);
    }
}

// The rim gets its own vertices even where a lathed side ends at the same place, so the cap keeps
// a flat normal and a hard edge.
void disc(Mesh& m, float y, float r, bool upFacing, int segments) {
  const unsigned centre = unsigned(m.vertices.size());
  const Vec3 n(0, upFacing ? 1 : -1, 0);
  m.vertices.push_back({{0, y, 0}, n, {0.5f, 0.5f}});
  for (int s = 0; s <= segments; ++s) {
    const float a = float(s) / float(segments) * 6.2831853f;
    m.vertices.push_back({{std::sin(a) * r, y, std::cos(a) * r}, n, {0.5f + std::sin(a) * 0.5f, 0.5f + std::cos(a) * 0.5f}});
  }
  for (unsigned s = 0; s < unsigned(segments); ++s) {
    const unsigned a = centre + 1 + s, b = a + 1;
    if (upFacing) {
      for (unsigned k : {centre, a, b}) m.indices.push_back(k);
    } else {
      for (unsigned k : {centre, b, a}) m.indices.push_back(k);
    }
  }
}

std::shared_ptr<const Mesh> makeCylinder(int segments = 24) {
  auto m = std::make_shared<Mesh>();
  m->name = "Cylinder";
  lathe(*m, {{0.5f, -1, {1, 0}}, {0.5f, 1, {1, 0}}}, segments);
  disc(*m, 1, 0.5f, true, segments);
  disc(*m, -1, 0.5f, false, segments);
  m->recalculateBounds();
  return m;
}

// Both halves go upwards, as lathe needs: the lower from pole to equator, the upper from equator
// to pole. The unit direction from the centre serves as the normal.
std::vector<Ring> hemisphere(float r, float yCentre, bool top, int steps) {
  std::vector<Ring> rings;
  for (int i = 0; i <= steps; ++i) {
    const float t = float(i) / float(steps) * 1.5707963f;
    const float ny = top ? std::sin(t) : -std::cos(t);
    const float nr = top ? std::cos(t) : std::sin(t);
    rings.push_back({r * nr, yCentre + r * ny, {nr, ny}});
  }
  return rings;
}

std::shared_ptr<const Mesh> makeSphere(int segments = 24, int steps = 8) {
  auto m = std::make_shared<Mesh>();
  m->name = "Sphere";
  auto rings = hemisphere(0.5f, 0, false, steps);
  auto topRings = hemisphere(0.5f, 0, true, steps);
  // Both halves contain the equator, so its second copy is skipped: 8 steps give 9 + 8 = 17 rings.
  rings.insert(rings.end(), topRings.begin() + 1, topRings.end());
  lathe(*m, rings, segments);
  m->recalculateBounds();
  return m;
}

std::shared_ptr<const Mesh> makeCapsule(int segments = 24, int steps = 6) {
  auto m = std::make_shared<Mesh>();
  m->name = "Capsule";
  auto rings = hemisphere(0.5f, -0.5f, false, steps);
  auto topRings = hemisphere(0.5f, 0.5f, true, steps);
  // Both equators stay: they lie at y = -0.5 and 0.5, and the strip between them is the straight
  // side.
  rings.insert(rings.end(), topRings.begin(), topRings.end());
  lathe(*m, rings, segments);
  m->recalculateBounds();
  return m;
}

std::shared_ptr<const Mesh> makePlane() {
  auto m = std::make_shared<Mesh>();
  m->name = "Plane";
  const float h = 5;
  quad(*m, {-h, 0, -h}, {-h, 0, h}, {h, 0, h}, {h, 0, -h}, {0, 1, 0});
  for (auto& v : m->vertices) v.uv = {v.position.x / 10 + 0.5f, v.position.z / 10 + 0.5f};
  m->recalculateBounds();
  return m;
}

}  // namespace

std::shared_ptr<const Mesh> Mesh::cube() {
  static auto m = makeCube();
  return m;
}
std::shared_ptr<const Mesh> Mesh::cylinder() {
  static auto m = makeCylinder();
  return m;
}
std::shared_ptr<const Mesh> Mesh::sphere() {
  static auto m = makeSphere();
  return m;
}
std::shared_ptr<const Mesh> Mesh::plane() {
  static auto m = makePlane();
  return m;
}
std::shared_ptr<const Mesh> Mesh::capsule() {
  static auto m = makeCapsule();
  return m;
}

std::shared_ptr<const Mesh> Mesh::coarse(const Mesh* m) {
  static auto sphere = makeSphere(8, 3), cylinder = makeCylinder(8), capsule = makeCapsule(8, 2);
  if (m == Mesh::sphere().get()) return sphere;
  if (m == Mesh::cylinder().get()) return cylinder;
  if (m == Mesh::capsule().get()) return capsule;
  return nullptr;
}

Material& MeshRenderer::ownMaterial() {
  // A missing material becomes a default one, and a sole owner keeps its own. Any other shared_ptr
  // to the material counts as sharing, even one held outside a renderer.
  if (!material || material.use_count() > 1) material = std::make_shared<Material>(material ? *material : Material());
  return *material;
}

namespace {
std::vector<MeshRenderer*>& liveRenderers() {
  static std::vector<MeshRenderer*> v;
  return v;
}
}  // namespace

// The filter cache and list slot start fresh: a copied slot would make onEnable return early and
// onDisable remove the wrong renderer.
MeshRenderer::MeshRenderer(const MeshRenderer& other)
    : Component(other), material(other.material), castShadows(other.castShadows) {}

const std::vector<MeshRenderer*>& MeshRenderer::all() { return liveRenderers(); }

void MeshRenderer::onEnable() {
  if (slot_ >= 0) return;
  slot_ = int(liveRenderers().size());
  liveRenderers().push_back(this);
}

void MeshRenderer::onDisable() {
  if (slot_ < 0) return;
  auto& v = liveRenderers();
  // The last renderer fills the gap and takes over the slot: removing slot 1 of 5 moves the one
  // from slot 4 there. Resetting slot_ comes last because, when this renderer is itself the last,
  // the next line writes to it.
  v[size_t(slot_)] = v.back();
  v[size_t(slot_)]->slot_ = slot_;
  v.pop_back();
  slot_ = -1;
}

const MeshFilter* MeshRenderer::filter() const {
  // The cast holds because filter_ is only ever given a MeshFilter. A failed lookup leaves the
  // cache empty, so the next call searches again.
  auto* f = static_cast<const MeshFilter*>(filter_.get());
  if (f && &f->gameObject() == &gameObject() && !f->destroyed()) return f;
  MeshFilter* found = gameObject().getComponent<MeshFilter>();
  filter_ = found ? found->weak() : WeakRef<Component>();
  return found;
}

Bounds MeshRenderer::worldBounds() const {
  const MeshFilter* f = gameObject().getComponent<MeshFilter>();
  if (!f || !f->mesh) return {transform().position(), {0, 0, 0}};
  const Bounds b = f->mesh->bounds();
  const Mat4 m = transform().localToWorldMatrix();
  Vec3 lo(1e30f), hi(-1e30f);
  for (int i = 0; i < 8; ++i) {
    // The bits of i pick the sign on each axis: 5 gives +x, -y, +z. Rotation can make any corner
    // the extreme one; a unit cube turned 45 degrees about y reaches about 0.71 in x and z.
    const Vec3 corner = b.center + b.extents * Vec3(i & 1 ? 1 : -1, i & 2 ? 1 : -1, i & 4 ? 1 : -1);
    const Vec3 w = Vec3(m * Vec4(corner, 1));
    lo = glm::min(lo, w);
    hi = glm::max(hi, w);
  }
  return {(lo + hi) * 0.5f, (hi - lo) * 0.5f};
}

}  // namespace yw
