#pragma once
// Registers the build list and the named sandbox scenes (game/core/SceneIds.h)
// with an engine.
namespace yw {
class Engine;
}

namespace content {
void registerScenes(yw::Engine& engine);
}
