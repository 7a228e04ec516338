#pragma once
// The excavator model, built procedurally, and the rig skeleton it shares with
// the bulldozer model: every child path the rig binds, with its pivots placed
// so that a boom angle v turns the boom v degrees from rest toward the
// vertical and an arm angle v opens the elbow v degrees beyond rest.
//
// The skeleton is authored in the machine's rest frame (root at the origin,
// facing +z, y up); the model plane is x = 0 and points in it are given as
// (h, y): h forward, y up.
#include <memory>
#include <string>
#include <vector>

#include "engine/core/math.h"
#include "engine/render/material.h"
#include "engine/render/mesh.h"

namespace yw {
class GameObject;
class Transform;
}  // namespace yw

namespace content {

struct Planar {
  float h = 0, y = 0;
};

// Where the pivots sit. Boom points are (s along the boom from its foot, t to
// the underside); arm points are (s along the arm from the elbow, t to the
// side away from the boom); bucket points are arm points relative to the
// bucket pin, at bucket angle 0.
struct RigLayout {
  Planar turntable{0, 1.0f};
  Planar boomFoot{1.0f, 2.4f};
  float boomRestDeg = -2;   // boom direction above the horizontal at rest
  float boomLength = 4.2f;
  float armRestInterior = 35;  // elbow angle at rest
  float armLength = 2.6f;
  // Hydraulics.
  Planar boomBarrel{1.5f, 1.35f};  // on the turntable
  Planar boomRod{1.9f, 0.35f};     // on the boom
  float boomCylinderX = 0.45f;
  Planar armBarrel{1.6f, -0.45f};  // on the boom
  Planar armRod{-0.75f, -0.2f};    // on the arm (its heel)
  Planar bucketBarrel{0.14f, 0.47f};  // on the arm
  Planar armLinkPivot{2.13f, 0.17f};  // on the arm
  Planar bucketLinkPivot{-0.11f, 0.48f};  // on the bucket, from the bucket pin
  float armLinkLength = 0.83f;
  float bucketLinkLength = 0.95f;
  // Barrel and rod lengths: each shorter than the shortest pin distance over
  // the joint's travel, together longer than the longest.
  struct Halves {
    float barrel, rod;
  };
  Halves boomHalves{1.45f, 1.40f};
  Halves armHalves{1.8f, 1.6f};
  Halves bucketHalves{1.42f, 1.42f};
  // Cab.
  yw::Vec3 cabControls{-1.0f, 1.9f, 0.3f};
  yw::Vec3 joystickLeft{-1.33f, 2.45f, 0.25f};
  yw::Vec3 joystickRight{-0.77f, 2.45f, 0.25f};
  yw::Vec3 pedalLeft{-1.15f, 2.0f, 1.0f};
  yw::Vec3 pedalRight{-0.92f, 2.0f, 1.0f};
  yw::Vec3 cabCamera{-1.05f, 3.0f, 0.75f};
  yw::Vec3 rearCameraLeft{-1.3f, 2.7f, -1.9f};
  yw::Vec3 rearCameraCenter{0, 2.8f, -2.15f};
  yw::Vec3 rearCameraRight{1.3f, 2.7f, -1.9f};
  float trackX = 1.15f;
  float trackY = 0.4f;

  // Derived rest points (world, machine at the origin).
  yw::Vec3 boomPoint(Planar st, float x = 0) const;
  yw::Vec3 armPoint(Planar st, float x = 0) const;
  yw::Vec3 bucketPoint(Planar st, float x = 0) const;
  yw::Vec3 elbow() const;
  yw::Vec3 bucketPin() const;
  // Where the two links of the bucket linkage meet at rest (arm coordinates).
  Planar linkageJoint() const;
};

// Geometry gathered in the machine's rest frame, handed to an object in its
// own local space.
class PartMesh {
 public:
  void box(const yw::Vec3& center, const yw::Vec3& size, const yw::Quat& rotation = {1, 0, 0, 0});
  // A box spanning from a to b, with the given cross-section (x: along `side`).
  void beam(const yw::Vec3& a, const yw::Vec3& b, float width, float thickness,
            const yw::Vec3& side = {1, 0, 0});
  void cylinder(const yw::Vec3& a, const yw::Vec3& b, float radius);
  void sphere(const yw::Vec3& center, float radius);
  // A flat polygon in the plane x = const, visible from both sides.
  void plate(const std::vector<yw::Vec3>& outline);
  bool empty() const;
  std::shared_ptr<const yw::Mesh> build(const std::string& name, const yw::Transform& into) const;

 private:
  void append(const yw::Mesh& m, const yw::Mat4& toWorld);
  std::shared_ptr<yw::Mesh> mesh_ = std::make_shared<yw::Mesh>();
};

// Shared paints.
std::shared_ptr<yw::Material> paint(yw::Color c, const std::string& name);

// Mesh and renderer on an object.
void attach(yw::GameObject* o, const PartMesh& m, std::shared_ptr<yw::Material> material);
// A new child placed in rest-frame world coordinates.
yw::GameObject* node(yw::Transform* parent, const std::string& name, const yw::Vec3& position,
                     const yw::Quat& rotation = {1, 0, 0, 0});
// A new child carrying a mesh.
yw::GameObject* part(yw::Transform* parent, const std::string& name, const PartMesh& m,
                     std::shared_ptr<yw::Material> material);

// Builds the skeleton under `root` (which stands at the origin): every path
// the rig binds, the cameras (rear ones disabled) and the cylinder meshes.
void buildRigSkeleton(yw::GameObject* root, const RigLayout& layout, std::shared_ptr<yw::Material> steel,
                      std::shared_ptr<yw::Material> chrome);

// The excavator: root named `name`, built at the origin, then placed.
yw::GameObject* buildExcavatorModel(const std::string& name = "Model_Excavator",
                                    const yw::Vec3& position = {0, 0, 0}, float heading = 0);
const RigLayout& excavatorLayout();

}  // namespace content
