#pragma once
// The "machines" sandbox: the tractor with its trailer, the flatbed truck with
// its ramp lowered and the low-loader, parked side by side on a plain yard
// under one camera (for looking at the models).
namespace yw {
class Scene;
}  // namespace yw

namespace content {

void buildMachinesScene(yw::Scene& scene);

}  // namespace content
