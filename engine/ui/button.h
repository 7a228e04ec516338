#pragma once
// A pressable UI control. A pointer (mouse or touch) that goes down over the
// button presses it (onPress); lifting that pointer releases it (onRelease),
// and when it is still over the button also clicks it (onClick, after
// onRelease). While any pointer holds it, held() is true and onHeld is called
// once per frame, before the frame's per-frame callbacks. Several pointers may
// hold several buttons at once. A button that is not interactable, disabled or
// hidden fires nothing; one that stops being pressable while held drops the
// hold without a release.
#include "engine/render/material.h"
#include "engine/scene/component.h"
#include "engine/ui/ui_event.h"

namespace yw {

class Button : public Component {
 public:
  bool interactable = true;
  UiEvent onClick, onPress, onRelease, onHeld;
  // Tint of the button's graphics.
  Color normalColor = Color::white();
  Color pressedColor = Color::rgb(200, 200, 200);
  Color disabledColor = Color::rgb(200, 200, 200, 128);

  bool held() const { return holders_ > 0; }
  bool pressable() const { return interactable && isActiveAndEnabled() && !destroyed(); }
  Color tint() const { return !interactable ? disabledColor : held() ? pressedColor : normalColor; }

 private:
  friend class UISystem;
  int holders_ = 0;
};

}  // namespace yw
