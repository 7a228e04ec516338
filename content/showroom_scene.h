#pragma once
// The "showroom" sandbox: the four machines on a round stand, one at a time,
// with a button per machine (the chosen one framed in yellow), Back and Play.
// The forklift, excavator and truck wear the paints chosen by their stored
// keys; `yardworks prefs set ForkMat 1` and the like choose one before a run.
namespace yw {
class Scene;
}  // namespace yw

namespace content {

void buildShowroomScene(yw::Scene& scene);

}  // namespace content
