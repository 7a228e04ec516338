/*
 * Moves the mission on when the excavator touches the stand or the low-loader's deck.
 * onTriggerEnter sorts the contact and passes it to atStand or onLowLoader, which read the stored
 * mode and level to choose the outcome. Progress beyond this object goes through MissionHost, so
 * the mission manager's class is not needed here. A step whose reference is empty is skipped and
 * the steps after it still run.
 */
#include "game/missions/YardworksExcavatorPlace.h"

#include "engine/core/settings_store.h"
#include "engine/physics/box_collider.h"
#include "engine/physics/rigidbody.h"
#include "engine/scene/game_object.h"
#include "game/core/MissionHost.h"
#include "game/core/ProgressKeys.h"
#include "game/core/SceneRefs.h"

namespace yw {

namespace {
constexpr const char* kName = "YardworksExcavatorPlace";
constexpr int kLastAutomaticLevel = 9;
}  // namespace

// The manual levels that end on the low-loader.
struct YardworksExcavatorPlace::LoaderLevel {
  // Compared with the stored manual level. The objects are member pointers with their names beside
  // them, so one static table serves whichever instance is touched and a log line can name the
  // empty field.
  int level;
  GameObject* YardworksExcavatorPlace::*arrow;
  const char* arrowField;
  GameObject* YardworksExcavatorPlace::*direction;
  const char* directionField;
  bool safety;  // shows saftyCol
};

using P = YardworksExcavatorPlace;
const P::LoaderLevel P::kLoaderLevels[3] = {
    {4, &P::arrowLvl15, "arrowLvl15", &P::direction15, "direction15", true},
    {7, &P::arrowLvl18, "arrowLvl18", &P::direction18, "direction18", false},
    {9, &P::arrowLvl20, "arrowLvl20", &P::direction20, "direction20", false},
};

void YardworksExcavatorPlace::show(GameObject* obj, bool on, const char* field) const {
  showRef(obj, on, *this, kName, field);
}

void YardworksExcavatorPlace::onStart() {
  show(pointArrow, false, "pointArrow");
  show(infoText, false, "infoText");
}

void YardworksExcavatorPlace::onTriggerEnter(Collider& other) {
  GameObject& met = other.gameObject();
  if (met.compareTag("Pick")) {
    atStand();
    met.setActive(false);
  }
  // Independent of the tag test above: a "Pick" contact also comes through here.
  if (met.name() != "ExcavatorOnTruck") return;
  const int manualLevel = prefs().getInt(ProgressKeys::ManualLevel);
  // A level without a row leaves the deck visible: with level 5 stored, none of 4, 7 and 9
  // matches.
  for (const LoaderLevel& l : kLoaderLevels)
    if (l.level == manualLevel) onLowLoader(met, l);
}

void YardworksExcavatorPlace::atStand() {
  // A level may lack either marker; one that is not found is passed over without a log line.
  for (const char* marker : {"Stand", "Arrow"})
    if (GameObject* o = GameObject::find(marker)) o->setActive(false);

  SettingsStore& p = prefs();
  if (p.getInt(ProgressKeys::ManualMode) != 0) {
    switch (p.getInt(ProgressKeys::ManualLevel)) {
      case 1:
        // Constraints hold the body against physics only, so the exact pose can still be set
        // through the transform afterwards.
        freeze();
        if (refSet(excPosLvl12, *this, kName, "excPosLvl12", "placing the excavator on its stand"))
          transform().setPositionAndRotation(excPosLvl12->transform().position(),
                                             excPosLvl12->transform().rotation());
        show(placeArrowLvL11, false, "placeArrowLvL11");
        show(excavControl, true, "excavControl");
        show(controlUI, false, "controlUI");
        show(infoText, true, "infoText");
        break;
      case 2:
        freeze();
        show(placeArrowLvL12, false, "placeArrowLvL12");
        show(excavControl, true, "excavControl");
        break;
      case 5:
      case 8:
        if (auto* box = gameObject().getComponent<BoxCollider>();
            refSet(box, *this, kName, "the excavator's BoxCollider", "enabling it"))
          box->setEnabled(true);
        show(excavControl, true, "excavControl");
        break;
      default:
        break;
    }
  } else if (p.getInt(ProgressKeys::ExcavatorLevel) <= kLastAutomaticLevel) {
    // Automatic level 9 still gets here; a stored 10 does nothing at the stand.
    freeze();
    MissionHost::excavatorMissionComplete(*this, kName);
    show(excavControl, false, "excavControl");
  }
}

void YardworksExcavatorPlace::onLowLoader(GameObject& deck, const LoaderLevel& l) {
  show(this->*l.arrow, false, l.arrowField);
  show(this->*l.direction, true, l.directionField);
  deck.setActive(false);
  if (l.safety) show(saftyCol, true, "saftyCol");
  if (MissionHost::Excavator* ex = MissionHost::excavator(*this, kName, "SetControlLevel15"))
    ex->SetControlLevel15();
}

void YardworksExcavatorPlace::freeze() {
  // The search includes parents, because the Rigidbody may sit above the object that carries the
  // trigger.
  if (auto* body = gameObject().getComponentInParent<Rigidbody>();
      refSet(body, *this, kName, "the excavator's Rigidbody", "freezing the excavator"))
    body->setConstraints(Rigidbody::kFreezeAll);
}

}  // namespace yw
