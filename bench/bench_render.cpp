#include <benchmark/benchmark.h>

#include <sys/resource.h>

#include <memory>
#include <string>

#include "content/scene_registry.h"
#include "engine/core/settings_store.h"
#include "engine/input/input_system.h"
#include "engine/render/camera.h"
#include "engine/render/light.h"
#include "engine/render/material.h"
#include "engine/render/mesh.h"
#include "engine/render/render_system.h"
#include "engine/scene/engine.h"
#include "engine/scene/game_object.h"
#include "engine/ui/ui_system.h"
#include "game/core/ProgressKeys.h"

using namespace yw;

namespace {

double processCpuSeconds() {
  rusage u{};
  getrusage(RUSAGE_SELF, &u);
  return double(u.ru_utime.tv_sec + u.ru_stime.tv_sec) + double(u.ru_utime.tv_usec + u.ru_stime.tv_usec) * 1e-6;
}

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

// A drawn and finished frame of the mission scene at a level.
// Args: level (0..99 construction L, 100 and up the automatic excavator's A), quality (0 low, 1 high),
// render scale in percent (0: auto, -1: the quality's own), window height (16:9).
// Counters: fps, the scale drawn at, draw calls.
void BM_MissionFrameDrawn(benchmark::State& state) {
  setenv("SDL_VIDEODRIVER", "offscreen", 0);
  setenv("SDL_AUDIODRIVER", "dummy", 0);
  setPrefs(SettingsStore::inMemory());
  const bool excavator = state.range(0) >= 100;
  prefs().setInt(ProgressKeys::GameMode, excavator ? 1 : 0);
  if (excavator) {
    prefs().setInt(ProgressKeys::ManualMode, 0);
    prefs().setInt(ProgressKeys::ExcavatorLevel, int(state.range(0)) - 100);
  } else {
    prefs().setInt(ProgressKeys::CurrentLevel, int(state.range(0)));
  }
  prefs().setInt(ProgressKeys::TutorialSet, 1);
  Engine engine;
  InputSystem::install(engine);
  RenderOptions o;
  o.height = int(state.range(3));
  o.width = o.height * 16 / 9;
  o.settings.quality = state.range(1) ? RenderQuality::High : RenderQuality::Low;
  o.settings.autoScale = state.range(2) == 0;
  if (state.range(2) > 0) o.settings.renderScale = float(state.range(2)) / 100;
  std::string error;
  auto r = RenderSystem::create(o, &error);
  if (!r) {
    state.SkipWithError(error.c_str());
    return;
  }
  auto* rs = static_cast<RenderSystem*>(engine.addSubsystem(std::move(r)));
  UISystem::install(engine);
  content::registerScenes(engine);
  engine.loadSceneNow("Yardworks_GamePlay");
  // Past the level's set-up; the automatic scale settles on the frame time.
  for (int i = 0; i < 120; ++i) {
    engine.frame(0.02f);
    rs->finish();
  }
  const double cpuBefore = processCpuSeconds();
  for (auto _ : state) {
    engine.frame(0.02f);
    rs->finish();
  }
  state.counters["fps"] = benchmark::Counter(double(state.iterations()), benchmark::Counter::kIsRate);
  // CPU of every thread (the rasterizer's too) per frame: steadier than wall time on a busy machine.
  state.counters["cpu_ms"] = (processCpuSeconds() - cpuBefore) * 1000 / double(std::max<int64_t>(1, state.iterations()));
  state.counters["scale"] = rs->currentRenderScale();
  state.counters["drawCalls"] = rs->stats().drawCalls;
}
BENCHMARK(BM_MissionFrameDrawn)
    ->ArgNames({"level", "high", "scale", "h"})
    ->ArgsProduct({{3, 4, 100}, {0, 1}, {100}, {720}})  // truck L3, forklift L4, excavator A0
    ->ArgsProduct({{3, 4, 100}, {1}, {-1}, {720}})
    ->ArgsProduct({{3, 4, 100}, {0, 1}, {0}, {1080}})
    ->Unit(benchmark::kMillisecond)
    ->UseRealTime();

}  // namespace
