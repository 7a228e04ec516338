#include <benchmark/benchmark.h>

#include <memory>
#include <string>

#include "engine/render/camera.h"
#include "engine/render/light.h"
#include "engine/render/material.h"
#include "engine/render/mesh.h"
#include "engine/render/render_system.h"
#include "engine/scene/engine.h"
#include "engine/scene/game_object.h"

using namespace yw;

namespace {

// One frame of 2,000 lit primitives (three meshes or cubes only, four materials) at 1280x720
// on the headless GL path, waited for with glFinish. Counter fps = frames per second.
void BM_Render2000Primitives(benchmark::State& state) {
  setenv("SDL_VIDEODRIVER", "offscreen", 0);
  Engine engine;
  RenderOptions o;
  std::string error;
  auto r = RenderSystem::create(o, &error);
  if (!r) {
    state.SkipWithError(error.c_str());
    return;
  }
  RenderSystem* rs = static_cast<RenderSystem*>(engine.addSubsystem(std::move(r)));
  auto* cam = GameObject::create("Camera");
  cam->transform().setPosition({0, 30, -45});
  cam->transform().lookAt({0, 0, 10});
  cam->addComponent<Camera>()->farClipPlane = 500;
  GameObject::create("Sun")->addComponent<Light>()->transform().setRotation(math::euler(50, -30, 0));
  std::shared_ptr<Material> mats[4] = {std::make_shared<Material>(Color::red()), std::make_shared<Material>(Color::green()),
                                       std::make_shared<Material>(Color::blue()), std::make_shared<Material>(Color::yellow())};
  std::shared_ptr<const Mesh> meshes[3] = {Mesh::cube(), Mesh::sphere(), Mesh::cylinder()};
  for (int i = 0; i < 2000; ++i) {
    auto* obj = GameObject::create("p" + std::to_string(i));
    obj->transform().setPosition({float(i % 50) - 25, 0, float(i / 50)});
    obj->transform().setLocalScale(Vec3(0.6f));
    obj->addComponent<MeshFilter>()->mesh = state.range(0) ? meshes[0] : meshes[i % 3];
    obj->addComponent<MeshRenderer>()->material = mats[i % 4];
  }
  engine.frame(1.0f / 60);
  rs->finish();
  for (auto _ : state) {
    engine.frame(1.0f / 60);
    rs->finish();
  }
  state.counters["fps"] = benchmark::Counter(double(state.iterations()), benchmark::Counter::kIsRate);
  state.counters["drawCalls"] = rs->stats().drawCalls;
  state.counters["visible"] = rs->stats().visibleRenderers;
}
// Arg 0: cubes, spheres and cylinders; arg 1: cubes only.
BENCHMARK(BM_Render2000Primitives)->Arg(0)->Arg(1)->Unit(benchmark::kMillisecond)->UseRealTime();

}  // namespace
