#pragma once
// A JSON snapshot of the running scene, for checking a level's set-up
// against what it should be without reading code, and for comparing two runs
// with diff: every object (by path, "Name[2]" for the second sibling of a
// name) with its active flags, world position and Euler angles (rounded to
// 1e-4), its components (kind and enabled; rigid bodies with kinematic flag
// and constraint bits; vehicle controllers with whether they are the
// player's); the player's vehicle, the chase camera, the time scale, the
// level timer, the visible panels and the progress keys. Keys are sorted;
// equal scenes give equal text.
#include <string>

namespace yw {
class Engine;
}

namespace app {

std::string sceneStateJson(yw::Engine& engine);
// Writes the snapshot; false with `error` set when the file cannot be written.
bool writeSceneState(yw::Engine& engine, const std::string& file, std::string* error);

}  // namespace app
