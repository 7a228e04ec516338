/*
 * Turns a contact of the forks into one step of the forklift's job: the trigger's tag is compared
 * row by row, and the first match picks a member-function pointer that is called on posPlace. Tags
 * with one fixed meaning name their method directly, while the shared tags first look up a Route
 * by the stored level. Small helpers then fix the order of method, load and trigger handling for
 * each family. Pick-ups also hand the load and its trigger to carrying(), so that the manager can
 * notice a load that leaves the forks.
 */
#include "game/forklift/ForkCollision.h"

#include <string>
#include <string_view>

#include "engine/core/log.h"
#include "engine/core/settings_store.h"
#include "engine/physics/collider.h"
#include "engine/scene/game_object.h"
#include "game/core/ProgressKeys.h"
#include "game/core/SceneRefs.h"
#include "game/forklift/YardworksLifterManager.h"

namespace yw {

namespace {
constexpr const char* kName = "ForkCollision";
using M = YardworksLifterManager;
using Method = void (M::*)();

// The shared tags' handlers by "CurrentLevel": three pick-ups, then three set-downs.
struct Route {
  int level;
  Method pick[3];
  Method place[3];
};
// Entries repeat where two tags share a step, and level 19 borrows its third pair from the default
// route. Example: level 20 with tag PlaceL91 gives index 1, so place[1], ForkUnloadFuncL182, runs.
constexpr Route kRoutes[] = {
    {14,
     {&M::ForkColFuncLvl11PickUp1, &M::ForkColFuncLvl11PickUp2, &M::ForkColFuncLvl11PickUp3},
     {&M::ForkUnloadFuncL111, &M::ForkUnloadFuncL112, &M::ForkUnloadFuncL113}},
    {15,
     {&M::ForkColFuncLvl12PickUp1, &M::ForkColFuncLvl12PickUp1, &M::ForkColFuncLvl12PickUp3},
     {&M::ForkUnloadFuncL131, &M::ForkUnloadFuncL132, &M::ForkUnloadFuncL133}},
    {17,
     {&M::ForkColFuncLvl15PickUp, &M::ForkColFuncLvl15PickUp2, &M::ForkColFuncLvl15PickUp2},
     {&M::ForkUnloadFuncL15, &M::ForkUnloadFuncL152, &M::ForkUnloadFuncL152}},
    {19,
     {&M::ForkColFuncLvl16PickUp, &M::ForkColFuncLvl16PickUp2, &M::ForkColFuncLvl10PickUp3},
     {&M::ForkUnloadFuncL16, &M::ForkUnloadFuncL162, &M::ForkUnloadFuncL102}},
    {20,
     {&M::ForkColFuncLvl18PickUp, &M::ForkColFuncLvl18PickUp2, &M::ForkColFuncLvl18PickUp3},
     {&M::ForkUnloadFuncL18, &M::ForkUnloadFuncL182, &M::ForkUnloadFuncL183}},
    {21,
     {&M::ForkColFuncLvl19PickUp, &M::ForkColFuncLvl19PickUp2, &M::ForkColFuncLvl19PickUp3},
     {&M::ForkUnloadFuncL19, &M::ForkUnloadFuncL192, &M::ForkUnloadFuncL193}},
};
constexpr Route kDefaultRoute{
    -1,
    {&M::ForkColFuncLvl10PickUp, &M::ForkColFuncLvl10PickUp2, &M::ForkColFuncLvl10PickUp3},
    {&M::ForkUnloadFuncL10, &M::ForkUnloadFuncL101, &M::ForkUnloadFuncL102}};

const Route& routeFor(int level) {
  for (const Route& r : kRoutes)
    if (r.level == level) return r;
  // A level without a row, such as 16, gets the default handlers and no error.
  return kDefaultRoute;
}

int currentLevel() { return prefs().getInt(ProgressKeys::CurrentLevel); }

// 0, 1, 2 for the three shared tags of one family, else -1.
int sharedIndex(std::string_view tag, std::string_view first, std::string_view second, std::string_view third) {
  if (tag == first) return 0;
  if (tag == second) return 1;
  if (tag == third) return 2;
  return -1;
}
}  // namespace

// invoke() names the method by this string, so it must match the one used in onTriggerEnter.
ForkCollision::ForkCollision() { registerMethod("SetHandTut", &ForkCollision::SetHandTut); }

void ForkCollision::SetHandTut() {
  // Both references are tested again because this runs later, as a delayed call.
  if (refSet(posPlace, *this, kName, "posPlace", "hiding the tutorial hand") &&
      refSet(posPlace->handTut, *this, kName, "posPlace.handTut", "hiding the tutorial hand"))
    posPlace->handTut->gameObject().setActive(false);
}

// Only the direct parent is moved, so a trigger has to sit immediately under its load. It then
// travels with the load.
GameObject* ForkCollision::attachLoad(Collider& other) {
  Transform* load = other.transform().parent();
  if (!refSet(load, *this, kName, "the parent of " + other.gameObject().name(), "taking the load onto the forks"))
    return nullptr;
  load->setParent(&transform());
  return &load->gameObject();
}

void ForkCollision::routedPickUp(Collider& other, Method method) {
  GameObject& trigger = other.gameObject();
  const std::string tag = trigger.tag();
  posPlace->SetRaceButton();
  log::debug("collided with dash");
  (posPlace->*method)();
  // The pair is remembered so that hiding the trigger below is not final: watchCarried shows it
  // again if the load leaves the forks. A null load is ignored by carrying().
  posPlace->carrying(attachLoad(other), &trigger);
  trigger.setActive(false);
  YardworksLifterManager::hideTagged(tag);
}

void ForkCollision::routedSetDown(Collider& other, Method method) {
  // No carried-load bookkeeping is needed here, because the set-down methods reach putDown, which
  // forgets the load.
  posPlace->SetRaceButton();
  (posPlace->*method)();
  log::debug("gonna place");
  other.gameObject().setActive(false);
}

void ForkCollision::sidePickUp(Collider& other, Method method, const char* side) {
  GameObject& trigger = other.gameObject();
  const std::string tag = trigger.tag();
  posPlace->SetRaceButton();
  // The load is already on the forks when the method runs, the reverse of routedPickUp.
  GameObject* load = attachLoad(other);
  (posPlace->*method)();
  posPlace->carrying(load, &trigger);
  if (tag == "PickUpL125") log::debug("collided with PickUpL126");
  YardworksLifterManager::hideTagged(tag);
  log::debug(std::string("collided with ") + side + ": " + std::to_string(countLvl13));
}

void ForkCollision::fieldPickUp(Collider& other, Method method, GameObject* M::*load, bool raceButton) {
  GameObject& trigger = other.gameObject();
  const std::string tag = trigger.tag();
  (posPlace->*method)();
  // PickUp and PickUp2 pass false because their methods call SetRaceButton themselves.
  if (raceButton) posPlace->SetRaceButton();
  posPlace->carrying(posPlace->*load, &trigger);
  YardworksLifterManager::hideTagged(tag);
}

void ForkCollision::onTriggerEnter(Collider& other) {
  GameObject& o = other.gameObject();
  const std::string& tag = o.tag();
  // Leaves before the posPlace test, so touching untagged objects logs no error.
  if (tag == "Untagged") return;
  if (!refSet(posPlace, *this, kName, "posPlace", "the contact with " + tag)) return;

  // The rows whose method takes its load field onto the forks.
  if (tag == "PickUp") return fieldPickUp(other, &M::ForkColFuncLvlThree, &M::giftObject, false);
  if (tag == "PickUp2") return fieldPickUp(other, &M::ForkColFuncLvlThree2, &M::giftObject2, false);
  if (tag == "PickUp3") return fieldPickUp(other, &M::ForkColFuncPickUp3, &M::giftObject3, true);
  if (tag == "PickUpL71") return fieldPickUp(other, &M::ForkColFuncPickUpL71, &M::giftObjectLvl72, true);
  if (tag == "PickUpL8") return fieldPickUp(other, &M::ForkColFunc, &M::gravelSack, true);
  if (tag == "PickUpL81") return fieldPickUp(other, &M::ForkColFunc2, &M::gravelSack2, true);

  // Places and unloads of fixed levels, and the fork-view contact.
  Method fixed = nullptr;
  if (tag == "PlaceL8") fixed = &M::ForkUnloadFunc;
  else if (tag == "Place") fixed = &M::ForkColFuncLevl4;
  else if (tag == "PlaceLvl4") fixed = &M::ForkColFuncLevl42;
  else if (tag == "PlaceL81") fixed = &M::ForkUnloadFunc2;
  else if (tag == "PickL9") fixed = &M::ForkColFuncL10;
  if (fixed) {
    (posPlace->*fixed)();
    posPlace->SetRaceButton();
    if (tag == "Place" && refSet(posPlace->handTut, *this, kName, "posPlace.handTut", "moving the tutorial hand")) {
      posPlace->handTut->setLocalPosition({1800, -250, 0});
      // The hand stays at its new place for 2.7 seconds before the named call hides it.
      invoke("SetHandTut", kHandTutDelay);
    }
    YardworksLifterManager::hideTagged(tag);
    return;
  }

  // The index is the position in the Route arrays: PickUpL91 gives 1 and so pick[1]. The level is
  // read at the contact.
  if (int i = sharedIndex(tag, "PickUpL9", "PickUpL91", "PickUpL92"); i >= 0)
    return routedPickUp(other, routeFor(currentLevel()).pick[i]);
  if (int i = sharedIndex(tag, "PlaceL9", "PlaceL91", "PlaceL92"); i >= 0) {
    log::debug(i == 0 ? "places" : "Place91");
    return routedSetDown(other, routeFor(currentLevel()).place[i]);
  }

  // The side text goes only into the log; both tags of a pair run the same method.
  if (tag == "PickUpL12") return sidePickUp(other, &M::ForkColFuncLvl13PickUp1, "left");
  if (tag == "PickUpL121") return sidePickUp(other, &M::ForkColFuncLvl13PickUp1, "right");
  if (tag == "PickUpL122") return sidePickUp(other, &M::ForkColFuncLvl12PickUp2, "left");
  if (tag == "PickUpL123") return sidePickUp(other, &M::ForkColFuncLvl12PickUp2, "right");
  if (tag == "PickUpL124") return sidePickUp(other, &M::ForkColFuncLvl12PickUp3, "right");
  if (tag == "PickUpL125" || tag == "PickUpL126" || tag == "PickUpL127")
    return sidePickUp(other, &M::ForkColFuncLvl12PickUp4, "right");
}

}  // namespace yw
