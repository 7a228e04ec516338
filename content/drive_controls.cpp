/*
 * Builds a touch panel whose buttons forward press and release to one MobileControls component on
 * the panel's root. Each button is made by the same helper, which takes the two member functions
 * to call, so adding a control means one more call with its own pair.
 */
#include "content/drive_controls.h"

#include <string>

#include "content/ui_parts.h"
#include "engine/scene/game_object.h"
#include "engine/ui/button.h"
#include "engine/ui/image.h"
#include "engine/ui/rect_transform.h"
#include "packages/vehicles/mobile_controls.h"

using namespace yw;

namespace content {

namespace {

// A round-cornered pedal or arrow: pressed and released, not clicked.
void control(Transform* parent, const char* name, Vec2 pos, Vec2 size, Color color, const char* label,
             WeakRef<MobileControls> m, void (MobileControls::*press)(), void (MobileControls::*release)()) {
  GameObject* o = uiObject(name, parent, pos, size);
  o->addComponent<Image>()->color = color;
  auto* b = o->addComponent<Button>();
  b->pressedColor = Color::rgb(255, 200, 40);
  // The listeners hold a weak reference and look the component up on each event, so a press after
  // it is gone does nothing.
  b->onPress.addListener([m, press] {
    if (auto* c = m.get()) (c->*press)();
  });
  b->onRelease.addListener([m, release] {
    if (auto* c = m.get()) (c->*release)();
  });
  caption(&o->transform(), label, 44);
}

}  // namespace

DriveControls buildDriveControls(Transform* canvas, const char* name) {
  DriveControls out;
  out.root = uiObject(name, canvas, {0, 0}, {0, 0});
  // The root is created with zero size and gets its extent here.
  out.root->getComponent<RectTransform>()->stretchToParent();
  out.controls = out.root->addComponent<MobileControls>();
  Transform* r = &out.root->transform();
  auto m = out.controls->weakAs(out.controls);
  const Color dark = Color::rgb(30, 34, 40, 190);
  // Offsets are negative to the left and downward. The two steering buttons are 170 wide with
  // centres 200 apart, which leaves a gap of 30 between them.
  control(r, "SteerLeft", {-820, -400}, {170, 170}, dark, "<", m, &MobileControls::pressLeft,
          &MobileControls::releaseLeft);
  control(r, "SteerRight", {-620, -400}, {170, 170}, dark, ">", m, &MobileControls::pressRight,
          &MobileControls::releaseRight);
  control(r, "Brake", {560, -410}, {150, 150}, Color::rgb(170, 50, 40, 200), "Brake", m, &MobileControls::pressBrake,
          &MobileControls::releaseBrake);
  control(r, "Gas", {780, -380}, {170, 220}, Color::rgb(40, 140, 60, 200), "Gas", m, &MobileControls::pressGas,
          &MobileControls::releaseGas);
  control(r, "HandBrake", {560, -250}, {150, 110}, dark, "P", m, &MobileControls::pressHandbrake,
          &MobileControls::releaseHandbrake);
  // The result holds plain pointers, which do not keep the panel alive.
  return out;
}

}  // namespace content
