// One fixed step of a busy physics scene: 500 dynamic boxes falling into
// stacks over 200 static triggers (the peer scene's layout), while they move
// and once they sleep. Each iteration is one engine frame of exactly one step.
#include <benchmark/benchmark.h>

#include <memory>

#include "bench/peer_scene.h"

namespace {

using namespace yw;

struct BusyScene {
  std::unique_ptr<Engine> engine;
  peer::Counters counters;
  void rebuild() {
    engine.reset();
    engine = std::make_unique<Engine>();
    peer::SceneSize size;
    size.plainObjects = 0;
    peer::build(*engine, size, counters);
  }
};

// Boxes falling and piling up: every body awake. The scene is rebuilt every
// 150 steps, before the stacks fall asleep.
void BM_PhysicsStep_500Boxes200Triggers_Moving(benchmark::State& state) {
  BusyScene scene;
  scene.rebuild();
  int stepsLeft = 150;
  for (auto _ : state) {
    if (stepsLeft-- == 0) {
      state.PauseTiming();
      scene.rebuild();
      stepsLeft = 149;
      state.ResumeTiming();
    }
    scene.engine->frame(0.02f);
  }
}
BENCHMARK(BM_PhysicsStep_500Boxes200Triggers_Moving)->Unit(benchmark::kMicrosecond);

// The same scene after it has settled and fallen asleep.
void BM_PhysicsStep_500Boxes200Triggers_Settled(benchmark::State& state) {
  BusyScene scene;
  scene.rebuild();
  scene.engine->run(400, 0.02f);
  for (auto _ : state) scene.engine->frame(0.02f);
}
BENCHMARK(BM_PhysicsStep_500Boxes200Triggers_Settled)->Unit(benchmark::kMicrosecond);

}  // namespace
