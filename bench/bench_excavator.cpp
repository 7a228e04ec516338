#include <benchmark/benchmark.h>

#include "bench/alloc_counter.h"
#include "content/excavator_model.h"
#include "content/yard_scene.h"
#include "engine/input/input_system.h"
#include "engine/physics/rigidbody.h"
#include "engine/render/render_system.h"
#include "engine/scene/engine.h"
#include "engine/scene/game_object.h"
#include "engine/ui/ui_system.h"
#include "game/core/SceneIds.h"
#include "game/machines/ExcavatorController.h"

using namespace yw;

namespace {

// One physics step of the controller with every channel active: four joint
// writes, cylinder and linkage posing, a track turn and both cab passes. The
// baseline is the same step with no input (hook aim, hot-key scan, cab return).
void controllerStep(benchmark::State& state, bool active) {
  Engine engine;
  InputSystem::install(engine);
  ExcavatorController* ctl = nullptr;
  engine.build([&] {
    GameObject* m = content::buildExcavatorModel();
    m->addComponent<Rigidbody>()->setConstraints(Rigidbody::kFreezeAll);
    ctl = m->addComponent<ExcavatorController>();
    ctl->rigidBodyComponent = m;
  });
  engine.frame(0.02f);
  Excavator& rig = *ctl->excavator;
  rig.setBoomAngle(20);
  rig.setArmAngle(40);
  rig.setBucketAngle(60);
  float dir = 1;
  int n = 0;
  for (auto _ : state) {
    if (active) {
      if (++n % 200 == 0) dir = -dir;  // stay inside the limits
      InputEvents& in = ctl->inputEvents;
      in.swing(dir);
      in.boom(dir);
      in.arm(dir);
      in.bucket(dir);
      in.trackLeft(dir);
      in.trackRight(-dir);
    }
    ctl->onFixedStep();
  }
}
void BM_ExcavatorStepIdle(benchmark::State& s) { controllerStep(s, false); }
void BM_ExcavatorStepAllChannels(benchmark::State& s) { controllerStep(s, true); }
BENCHMARK(BM_ExcavatorStepIdle)->Unit(benchmark::kMicrosecond);
BENCHMARK(BM_ExcavatorStepAllChannels)->Unit(benchmark::kMicrosecond);

// A whole frame of the yard scene (one physics step, UI, no drawing), and the
// same frame drawn offscreen at 1280x720.
void yardFrame(benchmark::State& state, bool draw) {
  Engine engine;
  InputSystem::install(engine);
  RenderSystem* drawn = nullptr;
  if (draw) {
    RenderOptions o;
    std::string error;
    auto rs = RenderSystem::create(o, &error);
    if (!rs) {
      state.SkipWithError(error.c_str());
      return;
    }
    drawn = static_cast<RenderSystem*>(engine.addSubsystem(std::move(rs)));
  }
  UISystem::install(engine);
  engine.addSandboxScene(yw::SceneIds::Yard, content::buildYardScene);
  engine.loadSceneNow(yw::SceneIds::Yard);
  engine.frame(0.02f);
  auto* ctl = ExcavatorController::excavat_Instance;
  int n = 0;
  for (int i = 0; i < 200; ++i) engine.frame(0.02f);  // warm: buffers reach their size
  const auto before = bench::allocations();
  for (auto _ : state) {
    if ((++n / 100) % 2) ctl->RotateRight();
    else ctl->RotateLeft();
    engine.frame(0.02f);
    if (drawn) drawn->finish();  // the frame counts once it is really drawn
  }
  state.counters["allocs_per_frame"] =
      benchmark::Counter(double(bench::allocations() - before), benchmark::Counter::kAvgIterations);
}
void BM_YardFrame(benchmark::State& s) { yardFrame(s, false); }
void BM_YardFrameDrawn(benchmark::State& s) { yardFrame(s, true); }
BENCHMARK(BM_YardFrame)->Unit(benchmark::kMicrosecond);
BENCHMARK(BM_YardFrameDrawn)->Unit(benchmark::kMillisecond)->UseRealTime();

}  // namespace
