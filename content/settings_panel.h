#pragma once
// The settings screen, built hidden under a canvas (the menu's and the
// in-level one). Buttons are named for scripts: SettingsWindowMode,
// SettingsResolutionNext/Prev, SettingsQuality, SettingsMasterUp/Down,
// SettingsEffectsUp/Down, SettingsLeverPattern, SettingsControls,
// SettingsReset, SettingsBack; on the controls page SettingsKey<action id>,
// SettingsPad<action id>, SettingsSwap, SettingsCancel, SettingsControlsBack.
namespace yw {
class GameObject;
class SettingsMenu;
class Transform;
}  // namespace yw

namespace content {

// The panel's root object carries the SettingsMenu; show it to open the screen.
yw::SettingsMenu* buildSettingsPanel(yw::Transform* canvas);

}  // namespace content
