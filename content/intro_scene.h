#pragma once
// Build index 3, the intro: two short camera shots over the yard (6 s, then
// 3.5 s), after which the Cutsene sequencer loads the mission scene.
#include "engine/scene/scene.h"

namespace content {

void buildIntroScene(yw::Scene&);

}  // namespace content
