#pragma once
// Parts shared by the procedural wheeled machines: tyres with hubs, and
// meshes-only copies of a built machine (for loads that only ride along).
#include <initializer_list>
#include <memory>
#include <string>

#include "engine/core/math.h"
#include "engine/render/material.h"

namespace yw {
class GameObject;
class Transform;
}  // namespace yw

namespace content {

// A tyre (axle along x) centred at `at` in the rest frame, with a hub on its
// outer side; the object stands at the wheel centre, so turning it about its
// local x spins the wheel in place.
yw::GameObject* wheelPart(yw::Transform* parent, const std::string& name, const yw::Vec3& at, float radius,
                          float width, const std::shared_ptr<yw::Material>& tyre,
                          const std::shared_ptr<yw::Material>& rim);

// A ramp plate with its collider, child `name` of `parent`: its top surface
// starts on the hinge line through `hinge` and runs back (-z) and down at
// `slopeDeg` below the horizontal for `length`, centred on `x`, with low side
// lips and cleats. Built in the rest frame; the parent may be the turned hinge.
yw::GameObject* rampPlate(yw::Transform* parent, const std::string& name, const yw::Vec3& hinge, float x,
                          float halfWidth, float slopeDeg, float length, const std::shared_ptr<yw::Material>& m);

// A side rail (posts, two bars, a collider) along a bed from `front` to `rear`
// at `x`, standing `height` above `bedTop`.
yw::GameObject* sideRailing(yw::Transform* parent, const std::string& name, float x, float bedTop, float front,
                            float rear, float height, const std::shared_ptr<yw::Material>& m);

// Paints of the two trucks; only the cab colour differs.
struct TruckPaints {
  TruckPaints(yw::Color cabColour, const std::string& cabName);
  std::shared_ptr<yw::Material> cab, frame, deck, steel, tyre, rim, glass, lamp, tail, amber, stripe;
};

// A forward-control truck cab whose front face is at z = `front`, raised by
// `lift` over the base height: "Cab" (with its grille, exhaust `stacks` at
// those x and mirrors), "Windows" and "Lights" (head lamps and roof beacons)
// under `root`. Returns the lights object, for the tail lamps.
yw::Transform* truckCab(yw::Transform* root, const TruckPaints& p, float front, float lift,
                        std::initializer_list<float> stacks);

// A copy of `source`'s hierarchy (names, local poses, active flags, meshes and
// materials) under `parent`, renamed `name`, with no other component: no body,
// collider, controller or camera. The copy stands at the given local pose.
yw::GameObject* visualCopy(const yw::GameObject& source, const std::string& name, yw::Transform* parent,
                           const yw::Vec3& localPosition, const yw::Quat& localRotation = {1, 0, 0, 0});

}  // namespace content
