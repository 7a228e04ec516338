#pragma once
// The bulldozer model, built procedurally on the same rig skeleton as the
// excavator: the "boom" joint lifts the blade arms, the "bucket" joint tilts
// the blade. Its root is named "Model_Bulldozer_New", which tells the rig to
// bind the blade mesh and clamp the tilt.
#include <string>

#include "engine/core/math.h"

namespace yw {
class GameObject;
}

namespace content {

struct RigLayout;

yw::GameObject* buildBulldozerModel(const yw::Vec3& position = {0, 0, 0}, float heading = 0);
const RigLayout& bulldozerLayout();

}  // namespace content
