// The mission scene's group switch and paints: which group "GameMode" shows,
// and which parts wear which stored paint.
#include <gtest/gtest.h>

#include <memory>
#include <string>

#include "engine/core/settings_store.h"
#include "engine/render/material.h"
#include "engine/render/mesh.h"
#include "engine/scene/engine.h"
#include "engine/scene/game_object.h"
#include "game/core/ProgressKeys.h"
#include "game/missions/ExcavatorManagerYardworks.h"

using namespace yw;
namespace K = ProgressKeys;

namespace {

using Self = ExcavatorManagerYardworks;
using Field = GameObject* Self::*;

// Pointers to members, so one loop can fill and check all the excavator parts, the dummies
// included. A part added to the component must be listed here to be covered.
constexpr Field kExcParts[] = {
    &Self::excObject,      &Self::excObject2,      &Self::excObject3,      &Self::excObject4,      &Self::excObject5,
    &Self::excObject6,     &Self::excObject7,      &Self::excObject8,      &Self::excObject9,      &Self::excObjectDummy,
    &Self::excObjectDummy2, &Self::excObjectDummy3, &Self::excObjectDummy4, &Self::excObjectDummy5,
    &Self::excObjectDummy6, &Self::excObjectDummy7, &Self::excObjectDummy8, &Self::excObjectDummy9};
constexpr Field kForkParts[] = {&Self::forkLifterObj,      &Self::forkLifterObj1,      &Self::forkLifterObj2,
                                &Self::forkLifterObjDummy, &Self::forkLifterObjDummy1, &Self::forkLifterObjDummy2};
// The order is fixed: the expected values in the group test are matched to these entries by index.
constexpr Field kGroups[] = {&Self::forkGameManager,    &Self::forkControl,    &Self::forkLevels,
                             &Self::excavatGameManager, &Self::excavatControl, &Self::excavatLevels};

// Builds a complete component with every part and group filled in, on an empty settings store.
// Tests store their keys first and build afterwards, because the keys are read as the component
// starts.
struct ExcavatorManagerYardworksTest : ::testing::Test {
  void SetUp() override { setPrefs(SettingsStore::inMemory()); }
  void TearDown() override { setPrefs(SettingsStore::inMemory()); }

  static std::shared_ptr<Material> mat(const std::string& name) {
    auto m = std::make_shared<Material>();
    m->name = name;
    return m;
  }
  // Every group object authored with `authored` shown or hidden.
  void build(bool authored) {
    engine.build([&] {
      m = GameObject::create("Paints")->addComponent<ExcavatorManagerYardworks>();
      // Each part begins with a material of its own named "scene", so a part that was never
      // repainted can be told from one that was.
      for (Field f : kExcParts) {
        m->*f = GameObject::create("ExcPart");
        (m->*f)->addComponent<MeshRenderer>()->material = mat("scene");
      }
      for (Field f : kForkParts) {
        m->*f = GameObject::create("ForkPart");
        (m->*f)->addComponent<MeshRenderer>()->material = mat("scene");
      }
      m->excMat1 = mat("exc1");
      m->excMat2 = mat("exc2");
      m->excMat3 = mat("exc3");
      m->forkMat1 = mat("fork1");
      m->forkMat2 = mat("fork2");
      m->forkMat3 = mat("fork3");
      for (Field f : kGroups) {
        m->*f = GameObject::create("Group");
        (m->*f)->setActive(authored);
      }
    });
    // One frame lets the component finish starting before a test reads the groups and paints.
    engine.frame(0.02f);
  }
  // Identifies the paint by its material name, which build() made different for each one.
  std::string wornBy(Field f) const { return (m->*f)->getComponent<MeshRenderer>()->material->name; }

  Engine engine;
  ExcavatorManagerYardworks* m = nullptr;
};

TEST_F(ExcavatorManagerYardworksTest, GameModeChoosesTheGroup) {
  // Pairs a stored mode with how the groups were authored. Running a mode both ways tells a group
  // that is switched from one that merely keeps its authored state.
  struct Case {
    int mode;
    bool authored;
    bool shown[6];  // fork manager, controls, levels; excavator manager, controls, levels
  };
  const Case cases[] = {
      {0, false, {true, true, true, false, false, false}},
      {0, true, {true, true, true, false, false, false}},
      {1, false, {false, false, false, true, false, true}},  // excavator controls stay as authored
      {1, true, {false, false, false, true, true, true}},
      {5, true, {true, true, true, true, true, true}},  // no group switched
  };
  // Each pass builds a new component and points m at it, so the checks read the newest groups and
  // not those of the pass before.
  for (const Case& c : cases) {
    SCOPED_TRACE("GameMode " + std::to_string(c.mode) + (c.authored ? ", authored shown" : ", authored hidden"));
    prefs().setInt(K::GameMode, c.mode);
    build(c.authored);
    // With mode 1 and hidden groups, entry 4, the excavator controls, is expected to stay hidden
    // while entries 3 and 5 are shown.
    for (int i = 0; i < 6; ++i) EXPECT_EQ((m->*kGroups[i])->activeSelf(), c.shown[i]) << i;
  }
}

TEST_F(ExcavatorManagerYardworksTest, EveryPartWearsThePaintItsKeyChooses) {
  // The paint numbers count from 0 and the materials from 1, so a stored 1 gives "exc2" and a
  // stored 2 gives "fork3". A number with no material, here 5, leaves the part in its "scene"
  // material.
  struct Case {
    int excPaint, forkPaint;
    const char *exc, *fork;
  };
  // The two keys differ in every case, so a paint taken from the wrong key would show up.
  for (const Case& c : {Case{1, 0, "exc2", "fork1"}, Case{2, 5, "exc3", "scene"}, Case{5, 2, "scene", "fork3"}}) {
    SCOPED_TRACE("ExcavatorMat " + std::to_string(c.excPaint) + ", ForkMat " + std::to_string(c.forkPaint));
    prefs().setInt(K::ExcavatorMat, c.excPaint);
    prefs().setInt(K::ForkMat, c.forkPaint);
    build(true);
    for (Field f : kExcParts) EXPECT_EQ(wornBy(f), c.exc);
    for (Field f : kForkParts) EXPECT_EQ(wornBy(f), c.fork);
  }
}

}  // namespace
