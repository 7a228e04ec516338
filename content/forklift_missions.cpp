#include "content/mission_scene_parts.h"

namespace content {

// The forklift's mission manager and fork contacts come with the forklift
// missions; until then the forklift only drives and lifts.
void wireForkliftMissions(MissionSceneParts&) {}

}  // namespace content
