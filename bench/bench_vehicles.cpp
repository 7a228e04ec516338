// Cost of one fixed step with driving vehicles: five trucks on flat ground,
// alone and in a busy scene (500 dynamic boxes, 200 triggers).
#include <benchmark/benchmark.h>

#include <string>

#include "engine/physics/box_collider.h"
#include "engine/physics/physics_world.h"
#include "engine/physics/plane_collider.h"
#include "engine/physics/rigidbody.h"
#include "engine/scene/engine.h"
#include "engine/scene/game_object.h"
#include "packages/vehicles/vehicle_controller.h"

namespace {

using namespace yw;

void buildTrucks(int n) {
  for (int i = 0; i < n; ++i) {
    auto* t = GameObject::create("Truck" + std::to_string(i));
    t->transform().setPosition({float(i) * 8.0f - 16.0f, 0.45f, -40});
    t->addComponent<Rigidbody>()->setMass(1500);
    auto* box = t->addComponent<BoxCollider>();
    box->setSize({2, 1, 4});
    box->setCenter({0, 0.8f, 0});
    const char* names[] = {"WheelFL", "WheelFR", "WheelRL", "WheelRR"};
    const Vec3 at[] = {{-1, 0, 1.5f}, {1, 0, 1.5f}, {-1, 0, -1.5f}, {1, 0, -1.5f}};
    for (int w = 0; w < 4; ++w) GameObject::create(names[w], &t->transform())->transform().setLocalPosition(at[w]);
    auto* v = t->addComponent<VehicleController>();
    v->tuning.wheelRadius = 0.4f;
    v->externalControl = true;
    v->gasInput = 0.5f;
    v->steerInput = i % 2 ? 0.3f : -0.3f;  // circling, so they stay on the benchmark's ground
  }
}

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
    buildTrucks(5);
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
