/*
 * Supplies the scene pieces that the placement tests share and takes them away again. Setup
 * creates the hidden panels, hands them to the counting hosts and the UI, and then publishes those
 * through the static pointers that mission code looks up. A test stores its progress keys, builds
 * its own vehicle and volume, and teleports the vehicle in, and the physics step then delivers the
 * trigger events.
 */
#pragma once
// Scenes for the placement-trigger tests: mission hosts that count their
// calls, the in-level UI's parking picture, the progress keys, and bodies that drive
// (teleport) into static target volumes with the real physics triggers.
#include <gtest/gtest.h>

#include <string>

#include "engine/core/log.h"
#include "engine/core/settings_store.h"
#include "engine/physics/physics.h"
#include "engine/scene/engine.h"
#include "engine/scene/game_object.h"
#include "game/core/ProgressKeys.h"
#include "tests/game/counting_hosts.h"
#include "game/menus/InGameUIManager.h"

namespace yw::testing {

struct PlacementFixture : ::testing::Test {
  void SetUp() override {
    setPrefs(SettingsStore::inMemory());
    missionFail = hidden("MissionFail");
    dumpUI = hidden("DumpUI");
    parkingimg = hidden("ParkingImage");
    gm.missionFail = missionFail;
    ex.dumpUI = dumpUI;
    ui = GameObject::create("UI")->addComponent<InGameUIManager>();
    ui->parkingimg = parkingimg;
    publish(true);
  }
  void TearDown() override {
    publish(false);
    setPrefs(SettingsStore::inMemory());
  }
  // The static pointers refer to members of this fixture, so teardown has to clear them before the
  // fixture goes. A test may also call it with false to play a scene without any managers.
  void publish(bool on) {
    MissionHost::Construction::current = on ? &gm : nullptr;
    MissionHost::Excavator::current = on ? &ex : nullptr;
    InGameUIManager::ins = on ? ui : nullptr;
  }
  // Sets the mode and level keys together, so no case depends on a value left by an earlier one.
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
  // Moving alone reports nothing; the one step afterwards lets physics notice the overlap and call
  // the triggers.
  void teleport(GameObject* o, Vec3 to) {
    o->transform().setPosition(to);
    step();
  }
  void step(int frames = 1) { engine.run(frames, 0.02f); }

  // Must stay ahead of the world reference, which is initialised from it. Being declared first it
  // is also destroyed last, after the hosts and the log capture.
  Engine engine;
  PhysicsWorld& world = PhysicsWorld::of(engine);
  LogCapture log;
  CountingConstruction gm;
  CountingExcavator ex;
  InGameUIManager* ui = nullptr;
  GameObject* missionFail = nullptr;
  GameObject* dumpUI = nullptr;
  GameObject* parkingimg = nullptr;
};

}  // namespace yw::testing
