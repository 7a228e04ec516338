#pragma once
// Parts shared by the procedural wheeled machines: tyres with hubs, and
// meshes-only copies of a built machine (for loads that only ride along).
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

// A copy of `source`'s hierarchy (names, local poses, active flags, meshes and
// materials) under `parent`, renamed `name`, with no other component: no body,
// collider, controller or camera. The copy stands at the given local pose.
yw::GameObject* visualCopy(const yw::GameObject& source, const std::string& name, yw::Transform* parent,
                           const yw::Vec3& localPosition, const yw::Quat& localRotation = {1, 0, 0, 0});

}  // namespace content
