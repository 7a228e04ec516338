#pragma once
// The "levers" sandbox: the lever panel alone on a floor, seen from the
// operator's side, with its ten on-screen buttons.
// Hold a button (mouse, touch, or `ui hold 60 BoomUp` in a script) and its
// lever tilts; let go and it swings back.
namespace yw {
class Scene;
}

namespace content {

void buildLeversScene(yw::Scene& scene);

}  // namespace content
