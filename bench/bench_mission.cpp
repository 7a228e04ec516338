#include <benchmark/benchmark.h>

#include <string>

#include "bench/alloc_counter.h"
#include "content/scene_registry.h"
#include "engine/core/settings_store.h"
#include "engine/input/input.h"
#include "engine/input/input_system.h"
#include "engine/render/render_system.h"
#include "engine/scene/engine.h"
#include "engine/ui/ui_system.h"
#include "game/core/ProgressKeys.h"
#include "game/core/SceneIds.h"

using namespace yw;

namespace {

// One frame of the mission scene at construction level 3: the whole site,
// both groups, the flatbed driving in circles (gas and steer held as a player
// would), one physics step per frame, without drawing. The drawn frames, by
// quality and scale, are in bench_render.cpp.
void missionFrame(benchmark::State& state, bool draw) {
  setPrefs(SettingsStore::inMemory());
  prefs().setInt(ProgressKeys::GameMode, 0);
  prefs().setInt(ProgressKeys::CurrentLevel, 3);
  prefs().setInt(ProgressKeys::TutorialSet, 1);
  Engine engine;
  InputSystem& input = InputSystem::install(engine);
  RenderSystem* rs = nullptr;
  if (draw) {
    RenderOptions o;
    std::string error;
    auto created = RenderSystem::create(o, &error);
    if (!created) {
      state.SkipWithError(error.c_str());
      return;
    }
    rs = static_cast<RenderSystem*>(engine.addSubsystem(std::move(created)));
  } else {
    engine.addSubsystem(RenderSystem::createNull(1280, 720));
  }
  UISystem::install(engine);
  content::registerScenes(engine);
  engine.loadSceneNow(yw::SceneIds::GamePlay.name);
  input.keyEvent(input::keyCode("up"), true);
  input.keyEvent(input::keyCode("right"), true);
  for (int i = 0; i < 300; ++i) engine.frame(0.02f);  // warm: the truck is rolling, buffers at size
  const auto before = bench::allocations();
  for (auto _ : state) {
    engine.frame(0.02f);
    if (rs) rs->finish();
  }
  state.counters["allocs_per_frame"] =
      benchmark::Counter(double(bench::allocations() - before), benchmark::Counter::kAvgIterations);
  if (draw) state.counters["fps"] = benchmark::Counter(double(state.iterations()), benchmark::Counter::kIsRate);
  setPrefs(SettingsStore::inMemory());
}
void BM_MissionFrame(benchmark::State& s) { missionFrame(s, false); }
BENCHMARK(BM_MissionFrame)->Unit(benchmark::kMicrosecond);

}  // namespace
