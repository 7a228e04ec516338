#pragma once
// What the excavator's bucket carries for digging: under the bucket mesh
// ("Vert.002", see Excavator) two triggers and the load pieces:
//
//   Vert.002
//     BucketLoad        PickUP trigger around the bucket's cavity and teeth
//       BucketEdge      CollisionDetect trigger along the teeth (inside BucketLoad)
//     PickedSand, PickedGravel        the load in the bucket, hidden
//     SandDropping, GravelDropping    the pouring streams, hidden
//
// and a pile tagged "Parcel": a base mound with the collider and three
// visual parts on top (big, medium, small) that go one per scoop.
#include <memory>

#include "engine/core/math.h"
#include "engine/render/material.h"

namespace yw {
class GameObject;
class PickUP;
class Texture;
}  // namespace yw

namespace content {

// Adds the triggers and load pieces to an excavator model (any pose) and
// returns the bucket's PickUP, with its load objects bound.
yw::PickUP* addBucketLoad(yw::GameObject* excavator);

struct Pile {
  yw::GameObject* root;  // tagged "Parcel", carries the collider
  yw::GameObject* big;
  yw::GameObject* medium;
  yw::GameObject* small;
};
Pile buildPile(const yw::Vec3& position, float radius = 1.6f);

// A streaked texture so that scrolling material reads as flowing.
std::shared_ptr<yw::Texture> streakTexture(yw::Color base);

}  // namespace content
