#pragma once
// What the excavator's bucket carries for digging: under the bucket mesh
// ("Vert.002", see Excavator) two triggers and the load pieces:
//
//   Vert.002
//     BucketLoad        PickUP trigger around the bucket's cavity and teeth
//       BucketEdge      CollisionDetect trigger along the teeth (inside BucketLoad)
//     PickedSand, PickedGravel        the load in the bucket, hidden
//     SandDropping, GravelDropping    the pouring streams from the lip, hidden;
//                                     each hangs plumb (StreamPlumb) over its Stream mesh
//
// and a pile tagged "Parcel": a base heap with the collider and three nested
// heaps around it (big, medium, small) that go one per scoop, outermost first.
#include <memory>

#include "engine/core/math.h"
#include "engine/render/material.h"
#include "engine/scene/component.h"

namespace yw {
class GameObject;
class PickUP;
class Texture;
}  // namespace yw

namespace content {

// Keeps a pouring stream hanging straight down from where it is fixed on the
// bucket, whatever the bucket's tilt.
class StreamPlumb : public yw::Component {
 public:
  void onLateUpdate() override;
};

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
