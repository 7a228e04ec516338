/*
 * Drives YardworksPlayerManager in two settings: a hand-built scene of bare objects, and the
 * shipped showroom scene run headless. In the fixture a test writes its settings first, then calls
 * build(), which creates and wires the objects, lets the test alter that wiring, and runs one
 * frame. The order matters, because the paint keys and references are used as the manager starts.
 * Results are read back as active flags joined into one string, as material names, and as captured
 * log lines. The last test loads the real scene instead and switches machines with a scripted
 * click.
 */
#include <gtest/gtest.h>

#include "tests/headless_game.h"

#include <memory>
#include <string>
#include <vector>

#include "content/showroom_scene.h"
#include "engine/core/log.h"
#include "engine/core/settings_store.h"
#include "engine/input/input_script.h"
#include "engine/render/camera.h"
#include "engine/render/material.h"
#include "engine/render/mesh.h"
#include "engine/scene/engine.h"
#include "engine/scene/game_object.h"
#include "engine/scene/scene.h"
#include "game/core/ProgressKeys.h"
#include "game/missions/YardworksPlayerManager.h"
#include "game/core/SceneIds.h"

using namespace yw;

namespace {

// Plain functions, not member pointers: GCC 12's sanitizer misreads calls
// through member-function pointers held in tables.
using Btn = void (*)(YardworksPlayerManager&);

// A showroom of bare objects: four models, four highlights, the painted parts
// each with a renderer wearing its own "Factory" material, and three paints
// per machine.
struct ShowroomFixture : ::testing::Test {
  // The settings store is global, so each test swaps in an empty one; otherwise paint keys from an
  // earlier test would pick materials here.
  void SetUp() override { setPrefs(SettingsStore::inMemory()); }
  void TearDown() override { setPrefs(SettingsStore::inMemory()); }

  // The name serves as a marker: a part the manager has not painted still reads "factory" in
  // worn().
  static GameObject* painted(const std::string& name) {
    GameObject* o = GameObject::create(name);
    o->addComponent<MeshRenderer>()->material = mat("factory");
    return o;
  }
  static std::shared_ptr<Material> mat(const std::string& name) {
    auto m = std::make_shared<Material>();
    m->name = name;
    return m;
  }

  // Builds the scene; `before` runs on the manager's fields before it starts.
  void build(const std::function<void(YardworksPlayerManager&)>& before = {}) {
    engine.build([&] {
      // Reassigned on every build, so a test that builds in a loop checks the newest manager.
      m = GameObject::create("PlayerManager")->addComponent<YardworksPlayerManager>();
      m->tractor = GameObject::create("Tractor");
      m->forkLifter = GameObject::create("Fork");
      m->excavator = GameObject::create("Excavator");
      m->truck = GameObject::create("Truck");
      m->selecttractor = GameObject::create("SelectTractor");
      m->selectFork = GameObject::create("SelectFork");
      m->selectExcavator = GameObject::create("SelectExcavator");
      m->selectTruck = GameObject::create("SelectTruck");
      // Filling the fields through the same lists that worn() reads keeps the wiring and the
      // checks on the same parts.
      for (auto f : forkFields()) m->*f = painted("ForkPart");
      for (auto f : excFields()) m->*f = painted("ExcPart");
      for (auto f : truckFields()) m->*f = painted("TruckPart");
      // The names count from 1 while the stored keys count from 0, so a fork key of 1 is expected
      // to give "fork2".
      m->forkMat1 = mat("fork1"), m->forkMat2 = mat("fork2"), m->forkMat3 = mat("fork3");
      m->excMat1 = mat("exc1"), m->excMat2 = mat("exc2"), m->excMat3 = mat("exc3");
      m->truckMat1 = mat("truck1"), m->truckMat2 = mat("truck2"), m->truckMat3 = mat("truck3");
      // Runs after all the wiring, so a test can replace or null any reference, and before the
      // frame below, so the manager starts with the altered fields.
      if (before) before(*m);
    });
    engine.run(1, 0.02f);
  }

  using Field = GameObject* YardworksPlayerManager::*;
  static std::vector<Field> forkFields() {
    return {&YardworksPlayerManager::forkObject, &YardworksPlayerManager::forkObject2,
            &YardworksPlayerManager::forkObject3};
  }
  // The paint test expects nine names for this list, so a part added here needs that count changed
  // too.
  static std::vector<Field> excFields() {
    using P = YardworksPlayerManager;
    return {&P::excObject,  &P::excObject2, &P::excObject3, &P::excObject4, &P::excObject5,
            &P::excObject6, &P::excObject7, &P::excObject8, &P::excObject9};
  }
  static std::vector<Field> truckFields() {
    return {&YardworksPlayerManager::truckObject, &YardworksPlayerManager::truckObject2,
            &YardworksPlayerManager::truckObject3};
  }
  // The material names worn by the parts, in field order.
  std::vector<std::string> worn(const std::vector<Field>& fields) const {
    // Dereferences every field and its renderer without a check, so it suits only groups whose
    // parts are all present and painted.
    std::vector<std::string> out;
    for (auto f : fields) out.push_back((m->*f)->getComponent<MeshRenderer>()->material->name);
    return out;
  }
  // Which model and which highlight are visible, as "model/highlight"; several join with "+".
  std::string view() const {
    // A machine shown without its highlight gives "truck/", and two models left on together would
    // give "tractor+fork/...", so a model that was not hidden breaks an exact comparison.
    std::string models, marks;
    auto add = [](std::string& s, GameObject* o, const char* name) {
      // A null reference counts as hidden, which lets view() run in the test that removes a
      // highlight.
      if (o && o->activeSelf()) s += (s.empty() ? "" : "+") + std::string(name);
    };
    add(models, m->tractor, "tractor");
    add(models, m->forkLifter, "fork");
    add(models, m->excavator, "excavator");
    add(models, m->truck, "truck");
    add(marks, m->selecttractor, "tractor");
    add(marks, m->selectFork, "fork");
    add(marks, m->selectExcavator, "excavator");
    add(marks, m->selectTruck, "truck");
    return models + "/" + marks;
  }

  Engine engine;
  LogCapture log;
  // Not owned here: the component belongs to its scene, so after a scene change it must not be
  // used until the next build().
  YardworksPlayerManager* m = nullptr;
};

TEST_F(ShowroomFixture, OpensOnTheTractorWhateverWasShownBefore) {
  build([](YardworksPlayerManager& p) {
    // The opposite of the expected result, so the test passes only if the manager both shows the
    // tractor pair and hides the truck.
    p.tractor->setActive(false);
    p.selecttractor->setActive(false);
    p.truck->setActive(true);  // as a previous visit might have left the scene
  });
  EXPECT_EQ(YardworksPlayerManager::instance, m);
  EXPECT_EQ(view(), "tractor/tractor");
}

TEST_F(ShowroomFixture, EachButtonShowsExactlyItsMachineAndHighlightAndRepeatingChangesNothing) {
  struct Case {
    Btn press;
    const char* expected;
  };
  // The tractor comes last because the scene opens on it. In this order each first press has to
  // hide the previous machine as well as show its own.
  const Case cases[] = {
      {[](YardworksPlayerManager& p) { p.ForkBtn(); }, "fork/fork"},
      {[](YardworksPlayerManager& p) { p.ExcavatBtn(); }, "excavator/excavator"},
      {[](YardworksPlayerManager& p) { p.TruckBtn(); }, "truck/truck"},
      {[](YardworksPlayerManager& p) { p.TractorBtn(); }, "tractor/tractor"},
  };
  build();
  for (const Case& c : cases) {
    SCOPED_TRACE(c.expected);
    c.press(*m);
    EXPECT_EQ(view(), c.expected);
    // A second press must leave the view as it is, which rules out a button that toggles.
    c.press(*m);
    EXPECT_EQ(view(), c.expected);
  }
}

TEST_F(ShowroomFixture, PaintKeysChooseTheMaterialAndOtherValuesLeaveTheModelsPaint) {
  namespace K = ProgressKeys;
  struct Case {
    const char* name;
    int fork, exc, truck;  // -99: key absent
    const char* forkMat;
    const char* excMat;
    const char* truckMat;
  };
  // The second row stores fork 1, excavator 2 and truck 1, and expects fork2, exc3 and truck2. An
  // absent key acts like 0 and gives the first paint, while 3, -1 and 5 match no paint and leave
  // "factory" on the parts.
  const Case cases[] = {
      {"no keys stored", -99, -99, -99, "fork1", "exc1", "truck1"},
      {"second and third", 1, 2, 1, "fork2", "exc3", "truck2"},
      {"all third", 2, 2, 2, "fork3", "exc3", "truck3"},
      {"out of range", 3, -1, 5, "factory", "factory", "factory"},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.name);
    // Without a new store, a key marked absent could still hold the value of an earlier row.
    setPrefs(SettingsStore::inMemory());
    if (c.fork != -99) prefs().setInt(K::ForkMat, c.fork);
    if (c.exc != -99) prefs().setInt(K::ExcavatorMat, c.exc);
    if (c.truck != -99) prefs().setInt(K::TruckMat, c.truck);
    build();
    // Compares against one copy of the name per part, so a single unpainted part fails the row.
    EXPECT_EQ(worn(forkFields()), std::vector<std::string>(3, c.forkMat));
    EXPECT_EQ(worn(excFields()), std::vector<std::string>(9, c.excMat));
    EXPECT_EQ(worn(truckFields()), std::vector<std::string>(3, c.truckMat));
  }
  // Covers all four rows: even the out-of-range values are passed over without a log line.
  EXPECT_TRUE(log.lines().empty());
}

TEST_F(ShowroomFixture, MissingReferencesAreLoggedAndTheRestStillHappens) {
  // The excavator key selects excMat2, which exists, and the truck key selects truckMat3, which
  // the hook below removes. One machine therefore meets missing parts and the other a missing
  // paint.
  prefs().setInt(ProgressKeys::ExcavatorMat, 1);
  prefs().setInt(ProgressKeys::TruckMat, 2);
  GameObject* bare = nullptr;
  build([&](YardworksPlayerManager& p) {
    p.selectTruck = nullptr;
    p.excObject4 = nullptr;
    // An object that exists but has no renderer is a different case from a null field, and its log
    // line also gives the object's name.
    bare = GameObject::create("Bare");
    p.excObject6 = bare;
    p.truckMat3 = nullptr;
  });
  EXPECT_TRUE(log.contains("YardworksPlayerManager on PlayerManager: selectTruck is not set; hiding it skipped"));
  EXPECT_TRUE(log.contains("YardworksPlayerManager on PlayerManager: excObject4 is not set; painting it skipped"));
  EXPECT_TRUE(log.contains(
      "YardworksPlayerManager on PlayerManager: excObject6 (Bare) has no MeshRenderer; painting it skipped"));
  EXPECT_TRUE(log.contains("YardworksPlayerManager on PlayerManager: truckMat3 is not set; painting by TruckMat skipped"));
  EXPECT_EQ(view(), "tractor/tractor");
  // worn() would dereference the null excObject4, so the loop skips it and the bare object; the
  // other seven parts must still be painted.
  for (auto f : excFields())
    if (m->*f && m->*f != bare) {
      EXPECT_EQ((m->*f)->getComponent<MeshRenderer>()->material->name, "exc2");
    }
  EXPECT_EQ(worn(truckFields()), std::vector<std::string>(3, "factory")) << "a missing paint leaves the truck as it was";

  // Start only hides this highlight. Pressing the button reaches the showing path, which has its
  // own log text and must still bring up the truck.
  m->TruckBtn();
  EXPECT_EQ(view(), "truck/");
  EXPECT_TRUE(log.contains("YardworksPlayerManager on PlayerManager: selectTruck is not set; showing it skipped"));
}

TEST_F(ShowroomFixture, PlayGoesToTheIntroAndBackToTheMenu) {
  struct Case {
    Btn press;
    const char* scene;
  };
  const Case cases[] = {
      {[](YardworksPlayerManager& p) { p.PlayBtn(); }, yw::SceneIds::Intro.name},
      {[](YardworksPlayerManager& p) { p.BackBtn(); }, yw::SceneIds::Menu.name},
  };
  // Empty builders are enough, since only the name of the active scene is checked.
  engine.setBuildScene(yw::SceneIds::Startup.index, yw::SceneIds::Startup.name, [](Scene&) {});
  engine.setBuildScene(yw::SceneIds::Menu.index, yw::SceneIds::Menu.name, [](Scene&) {});
  engine.setBuildScene(yw::SceneIds::GamePlay.index, yw::SceneIds::GamePlay.name, [](Scene&) {});
  engine.setBuildScene(yw::SceneIds::Intro.index, yw::SceneIds::Intro.name, [](Scene&) {});
  for (const Case& c : cases) {
    SCOPED_TRACE(c.scene);
    // The previous row's load took its manager away, so each row needs a new one.
    build();
    c.press(*m);
    engine.run(1, 0.02f);
    EXPECT_EQ(engine.activeScene().name(), c.scene);
    EXPECT_EQ(YardworksPlayerManager::instance, nullptr) << "cleared with its scene";
  }
}

// The shipped sandbox: its parts are wired (nothing logged), the stored paint
// reaches the real models, and the on-screen buttons switch the view.
TEST(ShowroomScene, PaintsTheRealModelsAndItsButtonsSwitchTheView) {
  setPrefs(SettingsStore::inMemory());
  prefs().setInt(ProgressKeys::ExcavatorMat, 1);
  LogCapture cap;
  {
    // The inner scope ends the game before the log is searched, so lines written during teardown
    // count too.
    HeadlessGame game;
    game.engine.addSandboxScene(yw::SceneIds::Showroom, content::buildShowroomScene);
    game.engine.loadSceneNow(yw::SceneIds::Showroom);
    std::string error;
    // The click has not acted after the first frame, when the tractor is checked, but has after
    // the five further frames.
    auto script = InputScript::parse("2 ui click Excavator\n", error);
    ASSERT_TRUE(script) << error;
    game.input.play(*script);
    game.engine.run(1, 0.02f);
    YardworksPlayerManager* m = YardworksPlayerManager::instance;
    ASSERT_TRUE(m);
    EXPECT_TRUE(m->tractor->activeSelf());
    EXPECT_FALSE(m->excavator->activeSelf());
    // Compares the material objects themselves, not names. Key 1 gives the second excavator paint;
    // the fork and truck have no key and get their first.
    EXPECT_EQ(m->excObject->getComponent<MeshRenderer>()->material, m->excMat2);
    EXPECT_EQ(m->excObject9->getComponent<MeshRenderer>()->material, m->excMat2);
    EXPECT_EQ(m->forkObject->getComponent<MeshRenderer>()->material, m->forkMat1);
    EXPECT_EQ(m->truckObject3->getComponent<MeshRenderer>()->material, m->truckMat1);

    game.engine.run(5, 0.02f);
    EXPECT_TRUE(m->excavator->activeSelf());
    EXPECT_TRUE(m->selectExcavator->activeSelf());
    EXPECT_FALSE(m->tractor->activeSelf());
    EXPECT_FALSE(m->selecttractor->activeSelf());
    for (Camera* c : m->excavator->getComponentsInChildren<Camera>(true))
      EXPECT_FALSE(c->enabled()) << "the cab view would replace the showroom's: " << c->gameObject().name();
  }
  // Only lines naming the manager fail the test; other parts of the game may log.
  for (const std::string& line : cap.lines()) EXPECT_EQ(line.find("YardworksPlayerManager"), std::string::npos) << line;
  setPrefs(SettingsStore::inMemory());
}

}  // namespace
