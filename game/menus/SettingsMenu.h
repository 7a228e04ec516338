#pragma once
// The settings screen: one panel with the window, picture and sound rows and
// the lever pattern, and a controls page listing every key action and
// gamepad binding. Each change is applied and stored at once.
//
// Remapping: pressing an action's button waits for the next key (or gamepad
// button); a key another action holds is not taken: the screen names the
// holder and offers Swap or Cancel.
#include <string>
#include <vector>

#include "engine/scene/component.h"
#include "game/menus/Settings.h"

namespace yw {

class GameObject;
class Text;

class SettingsMenu : public Component {
 public:
  // Scene fields.
  GameObject* mainPage = nullptr;
  GameObject* controlsPage = nullptr;
  GameObject* conflictRow = nullptr;  // shown while a conflict waits for an answer
  Text* windowModeText = nullptr;
  Text* resolutionText = nullptr;
  Text* qualityText = nullptr;
  Text* masterText = nullptr;
  Text* effectsText = nullptr;
  Text* patternText = nullptr;
  Text* leftStickText = nullptr;   // the pattern picture's captions
  Text* rightStickText = nullptr;
  Text* promptText = nullptr;      // "Press a key for ...", the conflict, or empty
  std::vector<Text*> keyTexts;     // per Settings::keyActions()
  std::vector<Text*> padTexts;     // per Settings::padActions()
  bool applyWindow = true;         // false in headless runs: the window is left alone

  // True while a remap waits for input, and in the frame it took one: the
  // menus and the pause panel leave Esc alone then.
  static bool holdsEscape();

  void onEnable() override;
  void onDisable() override;
  void onUpdate() override;

  void ToggleWindowMode();
  void NextResolution(int step);
  void ToggleQuality();
  void ChangeMaster(int step);
  void ChangeEffects(int step);
  void ToggleLeverPattern();
  void OpenControls();
  void CloseControls();
  void ResetDefaults();
  // Waits for the new key of key action `i` / gamepad action `i`.
  void RemapKey(int i);
  void RemapButton(int i);
  void Swap();
  void CancelRemap();
  // Esc: cancels a remap, leaves the controls page, or closes the screen;
  // false when the screen was not open.
  bool Back();

  const Settings::Values& values() const { return values_; }

 private:
  void commit();
  void refresh();
  void stopCapture();

  Settings::Values values_;
  int captureKey_ = -1, captureButton_ = -1;  // the action waiting for input
  static SettingsMenu* capturing_;
  static long long tookFrame_;
  int pendingCode_ = -1;                      // the taken key or button awaiting Swap
  bool pendingIsKey_ = true;
};

}  // namespace yw
