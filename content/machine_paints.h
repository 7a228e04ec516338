#pragma once
// The three paints of each machine and the parts they go on, shared by every
// scene that paints machines from the stored paint keys (the showroom, the
// mission scene). Paint 1 is each model's own colour; 2 and 3 the others.
#include <array>

namespace yw {
class GameObject;
struct MachinePaints;
}  // namespace yw

namespace content {

void setMachinePaints(yw::MachinePaints& m);

// The painted parts of a forklift model (or its meshes-only copy): body, cabin, mast.
std::array<yw::GameObject*, 3> forkliftPaintParts(yw::GameObject* forklift);
// The nine painted parts of an excavator model.
std::array<yw::GameObject*, 9> excavatorPaintParts(yw::GameObject* excavator);
// The dump truck's cab, bed and chassis.
std::array<yw::GameObject*, 3> dumpTruckPaintParts(yw::GameObject* truck);

}  // namespace content
