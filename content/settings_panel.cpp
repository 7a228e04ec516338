/*
 * Creates the settings screen as a hidden tree of UI objects and wires it to a SettingsMenu in
 * both directions. Clicks travel through call into the menu's methods, while pointers to the
 * changeable texts are stored in the menu so that it can rewrite them. The menu component must
 * therefore exist before the two pages are built. Both pages share one box, and the controls page
 * starts hidden so that only the main page shows when the panel opens.
 */
#include "content/settings_panel.h"

#include <functional>
#include <string>

#include "content/ingame_ui.h"
#include "content/ui_parts.h"
#include "engine/scene/game_object.h"
#include "engine/ui/image.h"
#include "engine/ui/rect_transform.h"
#include "engine/ui/text.h"
#include "game/menus/Settings.h"
#include "game/menus/SettingsMenu.h"

using namespace yw;

namespace content {

namespace {

const Color kBox = Color::rgb(30, 36, 46, 245);
const Color kRow = Color::rgb(60, 78, 104);
const Color kAccent = Color::rgb(250, 184, 20);

using Menu = WeakRef<SettingsMenu>;

// Turns a menu action into a click handler that holds only a weak reference. If the menu has been
// destroyed by the time of the click, the handler does nothing instead of using a dead pointer.
std::function<void()> call(Menu m, std::function<void(SettingsMenu&)> f) {
  return [m, f = std::move(f)] {
    if (auto* s = m.get()) f(*s);
  };
}

// Sets no text itself. Callers either write a fixed label through the returned pointer or store
// the pointer in the menu for values that change.
Text* textAt(const std::string& name, Transform* parent, Vec2 pos, Vec2 size, int fontSize, Color color,
             TextAnchor align = TextAnchor::MiddleCenter) {
  GameObject* o = uiObject(name, parent, pos, size);
  auto* t = o->addComponent<Text>();
  t->fontSize = fontSize;
  t->color = color;
  t->alignment = align;
  return t;
}

// A button whose caption the menu rewrites.
Text* valueButton(const std::string& name, Transform* parent, Vec2 pos, Vec2 size, std::function<void()> onClick,
                  int fontSize = 36) {
  // The button is made with an empty caption, and the label is then fetched as its first child.
  // This relies on button() creating the label before any other child.
  GameObject* b = button(name, parent, pos, size, kRow, "", fontSize, std::move(onClick));
  return b->transform().child(0)->gameObject().getComponent<Text>();
}

// Raycasts are turned off because these images are pure decoration and should not catch clicks.
GameObject* image(const std::string& name, Transform* parent, Vec2 pos, Vec2 size, Color color) {
  GameObject* o = uiObject(name, parent, pos, size);
  auto* img = o->addComponent<Image>();
  img->color = color;
  img->raycastTarget = false;
  return o;
}

// One stick of the pattern picture: a gate with its two axes and the knob.
Text* stick(const std::string& name, Transform* parent, Vec2 pos) {
  GameObject* gate = image(name, parent, pos, {130, 130}, Color::rgb(18, 22, 28));
  Transform* g = &gate->transform();
  image("UpDown", g, {0, 0}, {12, 114}, Color::rgb(120, 130, 150));
  image("LeftRight", g, {0, 0}, {114, 12}, Color::rgb(120, 130, 150));
  image("Knob", g, {0, 0}, {44, 44}, kAccent);
  // The caption hangs on the page, not on the gate. Being 320 wide and centred 240 to the right,
  // it starts 80 from the gate's centre, 15 clear of the gate's edge at 65.
  return textAt(name + "Caption", parent, pos + Vec2(240, 0), {320, 130}, 26, Color::white(), TextAnchor::MiddleLeft);
}

// The variable y is a cursor shared by the row and stepper helpers, which capture it by reference
// and place things at its current value. Each block must lower it before the next row: 330, 235,
// 140, 45, -50, -145, and then -260 for the two stick pictures. The bottom buttons use fixed
// positions, so an extra row has to be fitted in above them by hand.
void mainPage(SettingsMenu* s, Menu m, Transform* box) {
  GameObject* page = uiObject("MainPage", box, {0, 0}, {1600, 1000});
  s->mainPage = page;
  Transform* p = &page->transform();
  const float labelX = -520, valueX = 120;
  float y = 330;
  auto row = [&](const char* caption) {
    textAt(std::string(caption) + "Label", p, {labelX, y}, {420, 80}, 38, Color::white(), TextAnchor::MiddleLeft)->text =
        caption;
  };
  // Builds a minus and a plus button around a value text and returns the text. A step of 10 calls
  // f with -10 or 10; no limit is applied here. The handlers copy f and step because they outlive
  // this call.
  auto stepper = [&](const std::string& name, std::function<void(SettingsMenu&, int)> f, int step) {
    button(name + "Down", p, {valueX - 250, y}, {90, 80}, kRow, "-", 44, call(m, [f, step](SettingsMenu& x) { f(x, -step); }));
    button(name + "Up", p, {valueX + 250, y}, {90, 80}, kRow, "+", 44, call(m, [f, step](SettingsMenu& x) { f(x, step); }));
    return textAt(name + "Value", p, {valueX, y}, {380, 80}, 38, kAccent);
  };

  row("Window");
  s->windowModeText = valueButton("SettingsWindowMode", p, {valueX, y}, {600, 80}, call(m, [](SettingsMenu& x) { x.ToggleWindowMode(); }));
  y -= 95;
  row("Resolution");
  button("SettingsResolutionPrev", p, {valueX - 250, y}, {90, 80}, kRow, "<", 44,
         call(m, [](SettingsMenu& x) { x.NextResolution(-1); }));
  button("SettingsResolutionNext", p, {valueX + 250, y}, {90, 80}, kRow, ">", 44,
         call(m, [](SettingsMenu& x) { x.NextResolution(1); }));
  s->resolutionText = textAt("ResolutionValue", p, {valueX, y}, {380, 80}, 38, kAccent);
  y -= 95;
  row("Render quality");
  s->qualityText = valueButton("SettingsQuality", p, {valueX, y}, {600, 80}, call(m, [](SettingsMenu& x) { x.ToggleQuality(); }));
  textAt("QualityNote", p, {valueX + 500, y}, {360, 80}, 24, Color::rgb(170, 180, 195), TextAnchor::MiddleLeft)->text =
      "from the next start";
  y -= 95;
  row("Master volume");
  s->masterText = stepper("SettingsMaster", [](SettingsMenu& x, int d) { x.ChangeMaster(d); }, 10);
  y -= 95;
  row("Effects volume");
  s->effectsText = stepper("SettingsEffects", [](SettingsMenu& x, int d) { x.ChangeEffects(d); }, 10);
  y -= 95;
  row("Excavator levers");
  s->patternText =
      valueButton("SettingsLeverPattern", p, {valueX, y}, {600, 80}, call(m, [](SettingsMenu& x) { x.ToggleLeverPattern(); }));
  y -= 115;
  s->leftStickText = stick("LeftStick", p, {-520, y});
  s->rightStickText = stick("RightStick", p, {120, y});

  button("SettingsControls", p, {-480, -405}, {400, 90}, kRow, "Controls", 38, call(m, [](SettingsMenu& x) { x.OpenControls(); }));
  button("SettingsReset", p, {0, -405}, {440, 90}, Color::rgb(200, 120, 40), "Reset to defaults", 36,
         call(m, [](SettingsMenu& x) { x.ResetDefaults(); }));
  button("SettingsBack", p, {480, -405}, {400, 90}, Color::rgb(60, 160, 80), "Back", 38,
         call(m, [](SettingsMenu& x) { x.Back(); }));
}

void controlsPage(SettingsMenu* s, Menu m, Transform* box) {
  GameObject* page = uiObject("ControlsPage", box, {0, 0}, {1600, 1000});
  s->controlsPage = page;
  Transform* p = &page->transform();
  textAt("ControlsHint", p, {0, 372}, {1500, 40}, 30, Color::rgb(200, 205, 215))->text =
      "Click an action, then press its new key or gamepad button";
  constexpr int kRows = 11;
  // Runs on through both loops so that the gamepad buttons continue in the grid right after the
  // last key. The loop index i starts again at 0 for each list, since that is the number the menu
  // receives.
  int n = 0;
  // Fills a column of 11 from the top before moving right: 0 lands at (-520, 325), 10 at (-520,
  // -275) and 11 at (0, 325). Three columns hold 33 actions; a 34th would be centred at x 1040,
  // outside the 1600 wide page.
  auto place = [&](int i) { return Vec2(-520.f + 520.f * float(i / kRows), 325.f - 60.f * float(i % kRows)); };
  // The handlers capture only the index, not this local list, so the list may go away when the
  // page is built. The texts are pushed in the same order, so entry i of keyTexts belongs to
  // action i.
  const auto keys = Settings::keyActions();
  for (size_t i = 0; i < keys.size(); ++i, ++n)
    s->keyTexts.push_back(valueButton(std::string("SettingsKey") + keys[i].id, p, place(n), {500, 58},
                                      call(m, [i](SettingsMenu& x) { x.RemapKey(int(i)); }), 26));
  const auto pads = Settings::padActions();
  for (size_t i = 0; i < pads.size(); ++i, ++n)
    s->padTexts.push_back(valueButton(std::string("SettingsPad") + pads[i].id, p, place(n), {500, 58},
                                      call(m, [i](SettingsMenu& x) { x.RemapButton(int(i)); }), 26));

  // Swap and Cancel are children of one row, so the menu can show or hide both through
  // conflictRow.
  GameObject* conflict = uiObject("ConflictRow", p, {0, -400}, {900, 80});
  button("SettingsSwap", &conflict->transform(), {-160, 0}, {280, 76}, Color::rgb(200, 120, 40), "Swap", 34,
         call(m, [](SettingsMenu& x) { x.Swap(); }));
  button("SettingsCancel", &conflict->transform(), {160, 0}, {280, 76}, kRow, "Cancel", 34,
         call(m, [](SettingsMenu& x) { x.CancelRemap(); }));
  conflict->setActive(false);
  s->conflictRow = conflict;
  button("SettingsControlsReset", p, {-600, -400}, {340, 76}, Color::rgb(200, 120, 40), "Reset to defaults", 28,
         call(m, [](SettingsMenu& x) { x.ResetDefaults(); }));
  button("SettingsControlsBack", p, {600, -400}, {300, 76}, Color::rgb(60, 160, 80), "Back", 34,
         call(m, [](SettingsMenu& x) { x.CloseControls(); }));
  page->setActive(false);
}

}  // namespace

SettingsMenu* buildSettingsPanel(Transform* canvas) {
  GameObject* root = uiObject("SettingsPanel", canvas, {0, 0}, {0, 0});
  // The root is created with zero size and takes its extent from the canvas, so the dimming image
  // covers whatever size the canvas has.
  root->getComponent<RectTransform>()->stretchToParent();
  root->addComponent<Image>()->color = {0, 0, 0, 0.6f};  // takes the clicks meant for what lies under it
  // Below the banner's strip at the top of the screen.
  GameObject* boxObj = uiObject("Box", &root->transform(), {0, -60}, {1640, 920});
  boxObj->addComponent<Image>()->color = kBox;
  Transform* box = &boxObj->transform();
  textAt("Title", box, {0, 415}, {800, 70}, 56, kAccent)->text = "Settings";
  auto* s = root->addComponent<SettingsMenu>();
  Menu m = s->weakAs(s);
  mainPage(s, m, box);
  controlsPage(s, m, box);
  // The prompt belongs to the box and not to a page, so switching pages does not hide it.
  s->promptText = textAt("Prompt", box, {0, -350}, {1500, 50}, 30, kAccent);
  root->setActive(false);
  return s;
}

}  // namespace content
