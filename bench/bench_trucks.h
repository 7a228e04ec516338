#pragma once
// Five trucks driving circles on flat ground, away from the benchmark
// scenes' boxes and triggers. Shared by the vehicle and physics
// benchmarks; the Bullet-only copy in bench_physics.cpp mirrors these numbers.
#include <string>

#include "engine/physics/box_collider.h"
#include "engine/physics/rigidbody.h"
#include "engine/scene/game_object.h"
#include "packages/vehicles/vehicle_controller.h"

namespace yw::bench_trucks {

constexpr int kCount = 5;
constexpr float kMass = 1500;
constexpr float kWheelRadius = 0.4f;
constexpr float kGas = 0.5f;
constexpr float kMaxSpeed = 25;  // km/h: slow enough to hold their circles
inline constexpr Vec3 kWheelAt[] = {{-1, 0, 1.5f}, {1, 0, 1.5f}, {-1, 0, -1.5f}, {1, 0, -1.5f}};
// Circles of about 20 m radius, 40 m apart so they never meet: three at z = -60, two at z = 60.
inline Vec3 start(int i) { return i < 3 ? Vec3(float(i) * 40.0f - 60.0f, 0.45f, -60) : Vec3(float(i - 3) * 40.0f - 40.0f, 0.45f, 60); }
inline float steer(int) { return 0.3f; }

// Builds into the scene being built; returns nothing, the scene owns them.
inline void build() {
  for (int i = 0; i < kCount; ++i) {
    auto* t = GameObject::create("Truck" + std::to_string(i));
    t->transform().setPosition(start(i));
    t->addComponent<Rigidbody>()->setMass(kMass);
    auto* box = t->addComponent<BoxCollider>();
    box->setSize({2, 1, 4});
    box->setCenter({0, 0.8f, 0});
    const char* names[] = {"WheelFL", "WheelFR", "WheelRL", "WheelRR"};
    for (int w = 0; w < 4; ++w) GameObject::create(names[w], &t->transform())->transform().setLocalPosition(kWheelAt[w]);
    auto* v = t->addComponent<VehicleController>();
    v->tuning.wheelRadius = kWheelRadius;
    v->tuning.maxSpeed = kMaxSpeed;
    v->externalControl = true;
    v->gasInput = kGas;
    v->steerInput = steer(i);
  }
}

}  // namespace yw::bench_trucks
