#pragma once
// A small scene for vehicle tests: flat ground and four-wheeled trucks whose
// wheels follow the package's naming convention.
#include <gtest/gtest.h>

#include <string>
#include <type_traits>

#include "engine/physics/box_collider.h"
#include "engine/physics/plane_collider.h"
#include "engine/physics/rigidbody.h"
#include "engine/scene/engine.h"
#include "engine/scene/game_object.h"
#include "packages/vehicles/chase_camera.h"
#include "packages/vehicles/vehicle_controller.h"
#include "packages/vehicles/vehicle_scene_manager.h"
#include "packages/vehicles/vehicle_settings.h"

namespace yw::test {

struct VehicleWorld {
  Engine engine;

  VehicleWorld() {
    VehicleSettings::reset();
    engine.build([] {
      auto* ground = GameObject::create("Ground");
      ground->addComponent<PlaneCollider>();
    });
  }

  // A 1500 kg truck standing on its wheels at `pos`, heading `yaw` degrees.
  // Wheels of radius 0.4 at the truck's origin height; the body box clears the ground.
  template <class Controller = VehicleController>
  Controller* truck(const std::string& name, Vec3 pos = {0, 0.45f, 0}, float yaw = 0, bool withWheels = true) {
    Controller* c = nullptr;
    engine.build([&] {
      auto* t = GameObject::create(name);
      t->transform().setPosition(pos);
      t->transform().setEulerAngles({0, yaw, 0});
      t->addComponent<Rigidbody>()->setMass(1500);
      auto* box = t->addComponent<BoxCollider>();
      box->setSize({2, 1, 4});
      box->setCenter({0, 0.8f, 0});
      if (withWheels) {
        const struct {
          const char* name;
          Vec3 at;
        } wheels[] = {{"WheelFL", {-1, 0, 1.5f}}, {"WheelFR", {1, 0, 1.5f}},
                      {"WheelRL", {-1, 0, -1.5f}}, {"WheelRR", {1, 0, -1.5f}}};
        for (const auto& w : wheels) {
          auto* wheel = GameObject::create(w.name, &t->transform());
          wheel->transform().setLocalPosition(w.at);
        }
      }
      c = t->addComponent<Controller>();
      c->tuning.wheelRadius = 0.4f;
      if constexpr (std::is_same_v<Controller, VehicleController>) c->externalControl = true;
    });
    return c;
  }

  // "Main Camera" with a chase camera and "SceneManager" driving it.
  VehicleSceneManager* manager = nullptr;
  ChaseCamera* cam = nullptr;
  void managerWithCamera() {
    engine.build([&] {
      cam = GameObject::create("Main Camera")->addComponent<ChaseCamera>();
      manager = GameObject::create("SceneManager")->addComponent<VehicleSceneManager>();
      manager->chaseCamera = cam;
    });
  }

  // Runs whole seconds of 50 Hz frames (one fixed step each).
  void seconds(float s) { engine.run(int(s * 50 + 0.5f), 0.02f); }
};

struct VehicleScene : ::testing::Test, VehicleWorld {};

}  // namespace yw::test
