#pragma once
// "demo": a sandbox of a few lit primitives on a ground plane, a title and a
// button that changes the cube's colour.
namespace yw {
class Scene;
}

namespace content {
void buildDemoScene(yw::Scene& scene);
}
