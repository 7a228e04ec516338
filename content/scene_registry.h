#pragma once
// Registers the build list (0 start-up, 1 "Yardworks_Menu", 2 "Yardworks_GamePlay",
// 3 intro) and the named sandbox scenes with an engine.
namespace yw {
class Engine;
}

namespace content {
void registerScenes(yw::Engine& engine);
}
