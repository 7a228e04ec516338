// Cost of one fixed step with driving vehicles: five trucks on flat ground,
// alone and in a busy scene (500 dynamic boxes, 200 triggers).
#include <benchmark/benchmark.h>

#include <string>

#include "bench/bench_trucks.h"
#include "engine/physics/box_collider.h"
#include "engine/physics/physics_world.h"
#include "engine/physics/plane_collider.h"
#include "engine/physics/rigidbody.h"
#include "engine/scene/engine.h"
#include "engine/scene/game_object.h"

namespace {

using namespace yw;

void buildClutter(int boxes, int triggers) {
  for (int i = 0; i < boxes; ++i) {
    auto* b = GameObject::create("Box" + std::to_string(i));
    b->transform().setPosition({float(i % 25) * 1.5f - 18, 0.5f + float(i / 250) * 1.1f, float(i / 25 % 10) * 1.5f + 20});
    b->addComponent<Rigidbody>();
    b->addComponent<BoxCollider>();
  }
  for (int i = 0; i < triggers; ++i) {
    auto* t = GameObject::create("Zone" + std::to_string(i));
    t->transform().setPosition({float(i % 20) * 4.0f - 40, 1, float(i / 20) * 4.0f - 80});
    auto* c = t->addComponent<BoxCollider>();
    c->setSize({2, 2, 2});
    c->setIsTrigger(true);
  }
}

void runSteps(benchmark::State& state, int boxes, int triggers) {
  Engine engine;
  engine.build([&] {
    GameObject::create("Ground")->addComponent<PlaneCollider>();
    bench_trucks::build();
    buildClutter(boxes, triggers);
  });
  engine.run(100, 0.02f);  // settle: boxes at rest, trucks under way
  PhysicsWorld& world = PhysicsWorld::of(engine);
  for (auto _ : state) {
    // One frame of one fixed step: the vehicles' fixed-step input, then the physics step.
    engine.frame(0.02f);
  }
  state.counters["bodies"] = world.bodyCount();
}

void BM_FiveVehiclesFixedStep(benchmark::State& state) { runSteps(state, 0, 0); }
void BM_FiveVehiclesBusySceneFixedStep(benchmark::State& state) { runSteps(state, 500, 200); }

}  // namespace

BENCHMARK(BM_FiveVehiclesFixedStep)->Unit(benchmark::kMicrosecond);
BENCHMARK(BM_FiveVehiclesBusySceneFixedStep)->Unit(benchmark::kMicrosecond);
