#pragma once
// A menu of either kind with a row of level entries, the three panels, the
// steering highlights and the coming-soon texts, built as a scene would set
// it up. Entry i: a root (levelButtons, first child a marker), a button
// (levelButtonsInteract) and a lock picture (levelLocks); every entry starts
// locked. Build indices 2 and 3 are registered so level buttons can load them.
#include <gtest/gtest.h>

#include <string>

#include "engine/core/log.h"
#include "engine/core/platform.h"
#include "engine/core/settings_store.h"
#include "engine/scene/engine.h"
#include "engine/scene/game_object.h"
#include "engine/ui/button.h"
#include "game/menus/LevelMenuBase.h"
#include "packages/vehicles/vehicle_settings.h"
#include "game/core/SceneIds.h"

namespace menutest {

struct MenuFixture : ::testing::Test {
  static constexpr int kEntries = 23;

  MenuFixture() {
    yw::setPrefs(yw::SettingsStore::inMemory());
    yw::VehicleSettings::reset();
    engine.setBuildScene(yw::SceneIds::Startup.index, yw::SceneIds::Startup.name, [](yw::Scene&) {});
    engine.setBuildScene(yw::SceneIds::Menu.index, yw::SceneIds::Menu.name, [](yw::Scene&) {});
    engine.setBuildScene(yw::SceneIds::GamePlay.index, yw::SceneIds::GamePlay.name, [](yw::Scene&) {});
    engine.setBuildScene(yw::SceneIds::Intro.index, yw::SceneIds::Intro.name, [](yw::Scene&) {});
  }
  ~MenuFixture() override {
    yw::VehicleSettings::reset();
    yw::platform::setOpenURLHandler({});
    yw::platform::resetQuit();
    yw::setPrefs(yw::SettingsStore::inMemory());
  }

  // Fills the scene fields of `menu`; `extra` runs inside the same build.
  template <class Menu, class Extra>
  Menu* Build(Extra&& extra) {
    Menu* menu = nullptr;
    engine.build([&] {
      yw::GameObject* o = yw::GameObject::create("Menu");
      menu = o->template addComponent<Menu>();
      menu->mainMenu = yw::GameObject::create("MainPanel");
      menu->modeSelection = Hidden("ModeSelection");
      menu->levelSelection = Hidden("LevelSelection");
      menu->touchSelector = Hidden("TouchSelector");
      menu->tiltSelector = Hidden("TiltSelector");
      menu->steerSelector = Hidden("SteerSelector");
      menu->comingSoonTextCrane = Hidden("Crane");
      menu->comingSoonTextAirport = Hidden("Airport");
      menu->comingSoonTextRoad = Hidden("Road");
      menu->comingSoonTextBridge = Hidden("Bridge");
      for (int i = 0; i < kEntries; ++i) {
        yw::GameObject* entry = yw::GameObject::create("Entry" + std::to_string(i + 1), &menu->levelSelection->transform());
        yw::GameObject* marker = yw::GameObject::create("Marker", &entry->transform());
        marker->setActive(false);
        yw::GameObject* button = yw::GameObject::create("Button", &entry->transform());
        button->addComponent<yw::Button>()->interactable = false;
        yw::GameObject* lock = yw::GameObject::create("Lock", &entry->transform());
        menu->levelButtons.push_back(&entry->transform());
        menu->levelButtonsInteract.push_back(&button->transform());
        menu->levelLocks.push_back(&lock->transform());
      }
      extra(*menu);
    });
    return menu;
  }
  template <class Menu>
  Menu* Build() {
    return Build<Menu>([](Menu&) {});
  }

  static yw::GameObject* Hidden(const std::string& name) {
    auto* o = yw::GameObject::create(name);
    o->setActive(false);
    return o;
  }

  // Entry i reads unlocked: lock hidden and button interactable; a half state
  // fails the test.
  static bool Unlocked(const yw::LevelMenuBase& m, int i) {
    const bool lockHidden = !m.levelLocks[size_t(i)]->gameObject().activeSelf();
    const bool pressable = m.levelButtonsInteract[size_t(i)]->gameObject().getComponent<yw::Button>()->interactable;
    EXPECT_EQ(lockHidden, pressable) << "entry " << i << " half locked";
    return lockHidden && pressable;
  }
  // How many leading entries are unlocked, checking that none after them is.
  static int UnlockedPrefix(const yw::LevelMenuBase& m) {
    int n = 0;
    while (n < kEntries && Unlocked(m, n)) ++n;
    for (int i = n; i < kEntries; ++i) EXPECT_FALSE(Unlocked(m, i)) << "entry " << i << " unlocked past the prefix";
    return n;
  }

  void Frames(int n, float dt = 0.02f) {
    for (int i = 0; i < n; ++i) engine.frame(dt);
  }
  // The scene that is active once pending loads (sync or async) have applied.
  std::string SceneAfterLoad() {
    Frames(5);
    return engine.activeScene().name();
  }

  static int Get(const char* key) { return yw::prefs().getInt(key); }
  static void Set(const char* key, int v) { yw::prefs().setInt(key, v); }

  yw::LogCapture log;
  yw::Engine engine;
};

}  // namespace menutest
