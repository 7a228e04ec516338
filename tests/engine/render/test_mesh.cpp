/*
 * Checks the built-in meshes as plain geometry, reading vertices, indices and bounds directly
 * without drawing. One test derives a normal from each triangle's winding and compares it with the
 * outward direction; the other compares bounds with the expected centre and size.
 */
#include <gtest/gtest.h>

#include "engine/render/mesh.h"

using namespace yw;

namespace {

// Every triangle of every primitive winds clockwise seen from outside, which in
// the left-handed frame is cross(b - a, c - a) pointing outwards; the renderer's
// face culling relies on it.
TEST(MeshPrimitives, TrianglesWindClockwiseSeenFromOutside) {
  const std::pair<const char*, std::shared_ptr<const Mesh>> meshes[] = {
      {"cube", Mesh::cube()}, {"cylinder", Mesh::cylinder()}, {"sphere", Mesh::sphere()},
      {"plane", Mesh::plane()}, {"capsule", Mesh::capsule()},
      {"coarse sphere", Mesh::coarse(Mesh::sphere().get())}, {"coarse cylinder", Mesh::coarse(Mesh::cylinder().get())},
      {"coarse capsule", Mesh::coarse(Mesh::capsule().get())}};
  for (auto& [name, m] : meshes) {
    ASSERT_TRUE(m) << name;
    ASSERT_EQ(m->indices.size() % 3, 0u) << name;
    int wrong = 0, degenerate = 0;
    for (size_t i = 0; i < m->indices.size(); i += 3) {
      const Vec3 a = m->vertices[m->indices[i]].position, b = m->vertices[m->indices[i + 1]].position,
                 c = m->vertices[m->indices[i + 2]].position;
      const Vec3 n = glm::cross(b - a, c - a);
      // A triangle with no area has no direction to judge; its dot product would be about 0 and
      // could count as wrong below, so it is tallied apart.
      if (glm::length(n) < 1e-9f) {
        ++degenerate;
        continue;
      }
      // Convex shapes about the origin; the plane faces +y.
      const Vec3 outward = std::string(name) == "plane" ? Vec3(0, 1, 0) : (a + b + c) / 3.0f;
      // The plane cannot use its centroid as the outward direction, because that lies in the plane
      // itself and the dot product would be 0.
      if (glm::dot(n, outward) <= 0) ++wrong;
    }
    EXPECT_EQ(wrong, 0) << name;
    // Without this, a mesh collapsed to a point would pass, since skipped triangles are not
    // counted as wrong. An empty mesh fails here too, as 0 is not less than 0.
    EXPECT_LT(degenerate, int(m->indices.size() / 3)) << name;
  }
}

TEST(MeshPrimitives, BoundsOfTheUnitPrimitives) {
  struct Case {
    std::shared_ptr<const Mesh> mesh;
    Vec3 size;
  };
  const Case cases[] = {{Mesh::cube(), {1, 1, 1}},   {Mesh::cylinder(), {1, 2, 1}}, {Mesh::sphere(), {1, 1, 1}},
                        {Mesh::plane(), {10, 0, 10}}, {Mesh::capsule(), {1, 2, 1}}};
  for (const Case& c : cases) {
    const Bounds b = c.mesh->bounds();
    EXPECT_NEAR(glm::length(b.center), 0, 1e-4) << c.mesh->name;
    EXPECT_NEAR(b.size().x, c.size.x, 1e-3) << c.mesh->name;
    EXPECT_NEAR(b.size().y, c.size.y, 1e-3) << c.mesh->name;
    EXPECT_NEAR(b.size().z, c.size.z, 1e-3) << c.mesh->name;
  }
}

}  // namespace
