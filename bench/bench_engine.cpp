#include <benchmark/benchmark.h>

#include <string>
#include <vector>

#include "engine/scene/engine.h"
#include "engine/scene/game_object.h"

using namespace yw;

namespace {

struct Idle : Component {
  void onUpdate() override {}
};

// The engine's own cost of a frame: 1,000 live components whose callback does nothing.
void BM_FrameWith1000IdleComponents(benchmark::State& state) {
  Engine engine;
  for (int i = 0; i < 1000; ++i) GameObject::create("o" + std::to_string(i))->addComponent<Idle>();
  engine.frame(0.02f);
  for (auto _ : state) engine.frame(1.0f / 60);
}
BENCHMARK(BM_FrameWith1000IdleComponents)->Unit(benchmark::kMicrosecond);

// Tag look-up must not depend on scene size.
void BM_FindWithTag(benchmark::State& state) {
  Engine engine;
  const int n = int(state.range(0));
  for (int i = 0; i < n; ++i) GameObject::create("o")->setTag(i % 100 == 0 ? "Common" : "Untagged");
  GameObject::create("target")->setTag("Target1");
  for (auto _ : state) benchmark::DoNotOptimize(GameObject::findWithTag("Target1"));
}
BENCHMARK(BM_FindWithTag)->Arg(1000)->Arg(100000);

}  // namespace
