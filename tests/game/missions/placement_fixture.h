#pragma once
// Scenes for the placement-trigger tests: the mission managers as published
// links that count their calls, the progress keys, and bodies that drive
// (teleport) into static target volumes with the real physics triggers.
#include <gtest/gtest.h>

#include <string>

#include "engine/core/log.h"
#include "engine/core/settings_store.h"
#include "engine/physics/physics.h"
#include "engine/scene/engine.h"
#include "engine/scene/game_object.h"
#include "game/menus/ProgressKeys.h"
#include "game/missions/MissionLinks.h"

namespace yw::testing {

struct PlacementFixture : ::testing::Test {
  void SetUp() override {
    setPrefs(SettingsStore::inMemory());
    missionFail = hidden("MissionFail");
    dumpUI = hidden("DumpUI");
    parkingimg = hidden("ParkingImage");
    gm.MissionComplete = [this] { ++gmCompleted; };
    gm.missionFail = missionFail;
    ex.MissionComplete = [this] { ++exCompleted; };
    ex.SetControlLevel15 = [this] { ++controlLevel15; };
    ex.truckPlaced = &truckPlaced;
    ex.dumpUI = dumpUI;
    ui.parkingimg = parkingimg;
    publish(true);
  }
  void TearDown() override {
    publish(false);
    setPrefs(SettingsStore::inMemory());
  }
  void publish(bool on) {
    MissionLinks::gm_Instance = on ? &gm : nullptr;
    MissionLinks::exInstance = on ? &ex : nullptr;
    MissionLinks::ins = on ? &ui : nullptr;
  }
  void keys(int gameMode, int manualMode, int current, int excavator, int manual) {
    namespace K = ProgressKeys;
    prefs().setInt(K::GameMode, gameMode);
    prefs().setInt(K::ManualMode, manualMode);
    prefs().setInt(K::CurrentLevel, current);
    prefs().setInt(K::ExcavatorLevel, excavator);
    prefs().setInt(K::ManualLevel, manual);
  }
  static GameObject* hidden(const std::string& name) {
    GameObject* o = GameObject::create(name);
    o->setActive(false);
    return o;
  }
  // A static box volume at `at`, 4 x 2 x 4, with its tag.
  static GameObject* volume(const std::string& name, const std::string& tag, Vec3 at, bool trigger = true) {
    GameObject* o = GameObject::create(name);
    o->setTag(tag);
    o->transform().setPosition(at);
    auto* box = o->addComponent<BoxCollider>();
    box->setSize({4, 2, 4});
    box->setIsTrigger(trigger);
    return o;
  }
  void teleport(GameObject* o, Vec3 to) {
    o->transform().setPosition(to);
    step();
  }
  void step(int frames = 1) { engine.run(frames, 0.02f); }

  Engine engine;
  PhysicsWorld& world = PhysicsWorld::of(engine);
  LogCapture log;
  MissionLinks::GamePlay gm;
  MissionLinks::ExcavatorManager ex;
  MissionLinks::InGameUI ui;
  int gmCompleted = 0, exCompleted = 0, controlLevel15 = 0;
  bool truckPlaced = false;
  GameObject* missionFail = nullptr;
  GameObject* dumpUI = nullptr;
  GameObject* parkingimg = nullptr;
};

}  // namespace yw::testing
