/*
 * Runs the pause flow of a level and the steering choice made there. Each frame Esc or the gamepad
 * button is turned into TogglePause, which picks between PauseButton and ResumeButton from the
 * panels that are showing, so the pause panel itself is the pause state. Pausing stops scaled time
 * and notes whether the fork camera was on; resuming reads that note back. A steering choice goes
 * to the vehicle package, the highlight and the stored settings together.
 */
#include "game/menus/InGameUIManager.h"

#include <string>

#include "engine/audio/audio_source.h"
#include "engine/core/log.h"
#include "engine/input/input.h"
#include "engine/core/settings_store.h"
#include "engine/scene/engine.h"
#include "engine/scene/game_object.h"
#include "game/core/MissionHost.h"
#include "game/core/ProgressKeys.h"
#include "game/menus/SettingsMenu.h"
#include "game/menus/ShowField.h"
#include "packages/vehicles/vehicle_controller.h"
#include "packages/vehicles/vehicle_settings.h"

namespace yw {

InGameUIManager* InGameUIManager::ins = nullptr;

void InGameUIManager::onStart() {
  ins = this;
  // The stored choice only lights its highlight; the vehicle package keeps the
  // steering type it already holds.
  highlight(prefs().getInt(ProgressKeys::CurrentContro));
}

void InGameUIManager::onUpdate() {
  // While the settings screen holds Esc, the gamepad button is ignored too, since this return
  // comes before both checks.
  if (SettingsMenu::holdsEscape()) return;
  if (input::getKeyDown("escape") || input::getButtonDown("joystick button 7")) TogglePause();
}

void InGameUIManager::OpenSettings() {
  ClickSound();
  if (!settings) {
    log::error("InGameUIManager on " + gameObject().name() + ": settings is not set; nothing to open");
    return;
  }
  settings->gameObject().setActive(true);
}

void InGameUIManager::TogglePause() {
  if (pausePanel && pausePanel->activeSelf()) {
    // True from Back means the settings screen used the key, so the game stays paused and
    // ResumeButton waits for a later press.
    if (settings && settings->Back()) return;
    ResumeButton();
    return;
  }
  // A finished level must not get the pause panel on top: ResumeButton would then hide the result
  // panel as well and set time running again.
  if ((completePanel && completePanel->activeInHierarchy()) || (failPanel && failPanel->activeInHierarchy())) return;
  if (pauseButton && !pauseButton->activeInHierarchy()) return;
  // Excavator levels keep the pause button up during their briefing.
  if (briefing && briefing->activeInHierarchy()) return;
  PauseButton();
}

void InGameUIManager::onDestroy() {
  // Another instance may have taken ins in the meantime; clearing it only while it still points
  // here keeps that one reachable.
  if (ins == this) ins = nullptr;
}

void InGameUIManager::setActive(GameObject* obj, bool on, const char* field) {
  showField("InGameUIManager", *this, obj, on, field);
}

void InGameUIManager::highlight(int shown) {
  // Stored choices run from 1 to 3; anything else, such as 0, leaves the selectors as they are.
  if (shown < 1 || shown > 3) return;
  setActive(touchSelector, shown == 1, "touchSelector");
  setActive(tiltSelector, shown == 2, "tiltSelector");
  setActive(steerSelector, shown == 3, "steerSelector");
}

void InGameUIManager::ClickSound() {
  if (!mainListner) {
    log::error("InGameUIManager on " + gameObject().name() + ": mainListner is not set; the click sound is skipped");
    return;
  }
  mainListner->playOneShot(buttonClickSound);
}

void InGameUIManager::SetController(int index) {
  ClickSound();
  SetMobileController(index);
}

// Index 1 (tilt) becomes 2 both in highlight and in the stored key, so onStart can pass the stored
// number straight to highlight. An index outside 0 to 2 changes nothing, though SetController has
// already played the click.
void InGameUIManager::SetMobileController(int index) {
  if (index < 0 || index > 2) return;
  VehicleSettings::setMobileController(index);
  highlight(index + 1);
  prefs().setInt(ProgressKeys::CurrentContro, index + 1);
}

void InGameUIManager::PauseButton() {
  ClickSound();
  time::setTimeScale(0);
  const MissionHost::Construction* gm = MissionHost::Construction::current;
  // Noted at the moment of pausing, for ResumeButton. Without a manager or a fork camera the note
  // is false, and resuming shows no fork view.
  forkCamOnAtPause = gm && gm->forkCam && gm->forkCam->activeSelf();
  setActive(pausePanel, true, "pausePanel");
}

void InGameUIManager::ResumeButton() {
  ClickSound();
  time::setTimeScale(1);
  // GameMode 0 is what MainMenu's ForkMode stores. In other modes the fork camera is not touched,
  // and the note stays until the next pause overwrites it.
  if (prefs().getInt(ProgressKeys::GameMode) == 0 && !camGrabber) {
    // Back on only if it was on: a level without the forklift never shows
    // the fork view.
    if (MissionHost::Construction* gm = MissionHost::construction(*this, "InGameUIManager", "showing forkCam"))
      if (forkCamOnAtPause) setActive(gm->forkCam, true, "YardworksGamePlay.forkCam");
    forkCamOnAtPause = false;
  }
  setActive(pausePanel, false, "pausePanel");
  setActive(completePanel, false, "completePanel");
  setActive(failPanel, false, "failPanel");
}

void InGameUIManager::ReviveLogic() {
  // A button press, not a per-frame step: one scan of the scene is fine.
  auto* vehicle = GameObject::findObjectOfType<VehicleController>();
  if (!vehicle) {
    log::debug("InGameUIManager on " + gameObject().name() + ": no active vehicle to revive");
    return;
  }
  target = &vehicle->transform();
  // The shift starts from where the vehicle stands, so presses add up: (10, 0, 20) becomes (15, 5,
  // 25), then (20, 10, 30).
  target->setPosition(target->position() + Vec3(5, 5, 5));
}

void InGameUIManager::TutorialSetup() {
  if (!hand) {
    log::error("InGameUIManager on " + gameObject().name() + ": hand is not set; the tutorial step is skipped");
    return;
  }
  Transform& t = hand->transform();
  const Vec3 p = t.localPosition();
  const float step = speedTranslate * time::deltaTime();
  if (p.x >= maxX.x) {
    t.setLocalPosition(math::moveTowards(p, minX, step));
    setActive(handSelecter, false, "handSelecter");
  } else if (p.x == minX.x) {
    t.setLocalPosition(math::moveTowards(p, maxX, step));
    setActive(handSelecter, true, "handSelecter");
  }
}

}  // namespace yw
