/*
 * Builds the whole menu canvas in code and wires it to one YardworksMainMenu component. That
 * component is created first, since the panel functions store their objects in its fields and the
 * buttons call back into it through a captured raw pointer, so it has to live as long as they do.
 * Of the title, mode, level, quit and link panels only the title is left active; the others are
 * built hidden. The coin label runs by itself, polling the stored balance.
 */
#include "content/menu_scene.h"

#include <cmath>
#include <functional>
#include <memory>
#include <string>

#include "content/settings_panel.h"
#include "content/ui_parts.h"
#include "engine/audio/audio_clip.h"
#include "engine/audio/audio_source.h"
#include "engine/core/settings_store.h"
#include "engine/render/camera.h"
#include "engine/render/sprite.h"
#include "engine/render/texture.h"
#include "engine/scene/game_object.h"
#include "engine/ui/button.h"
#include "engine/ui/canvas.h"
#include "engine/ui/font.h"
#include "engine/ui/image.h"
#include "engine/ui/rect_transform.h"
#include "engine/ui/text.h"
#include "game/core/ProgressKeys.h"
#include "game/menus/YardworksLevelSelectionSet.h"
#include "game/menus/SettingsMenu.h"
#include "game/menus/YardworksMainMenu.h"

using namespace yw;

namespace content {

// Polls the stored balance on each update and touches the text only on a change, so the font
// measuring below runs seldom.
void MenuCoinsLabel::onUpdate() {
  if (!label) return;
  const int coins = prefs().getInt(ProgressKeys::coinsreward);
  // shownOnce_ lets the first balance through even if it equals the initial shown_ of -1.
  if (shownOnce_ && coins == shown_) return;
  shown_ = coins;
  shownOnce_ = true;
  label->text = std::to_string(coins);
  // Long counts shrink to fit their box instead of running out of it.
  int size = fontSize;
  // Each new count starts again from fontSize, so the text grows back when the balance gets
  // shorter. The loop stops at 12 even if the text is still too wide; with no font at all the full
  // size stays.
  if (auto font = label->font ? label->font : Font::defaultFont())
    while (size > 12 && font->measure(label->text, float(size)) > width) --size;
  label->fontSize = size;
}

namespace {

constexpr int kLevelEntries = 23;  // construction-site levels 1..23

const Color kPanel = Color::rgb(24, 30, 40, 235);
const Color kButton = Color::rgb(46, 58, 76);
const Color kAccent = Color::rgb(250, 184, 20);  // site-sign yellow
const Color kPressed = Color::rgb(255, 214, 90);

// Pictures drawn in code, so the menu needs no asset files.
using Painter = std::function<Color(float x, float y)>;  // x, y in 0..1, y up

// Samples the painter at pixel centres, so at size 64 each coordinate runs from about 0.008 to
// 0.992 and never reaches 0 or 1.
std::shared_ptr<Sprite> drawnSprite(int size, const Painter& paint) {
  auto tex = std::make_shared<Texture>(size, size);
  for (int y = 0; y < size; ++y)
    for (int x = 0; x < size; ++x) tex->setPixel(x, y, paint((x + 0.5f) / size, (y + 0.5f) / size));
  return Sprite::create(tex, {0, 0, float(size), float(size)});
}

std::shared_ptr<Sprite> padlockSprite() {
  return drawnSprite(64, [](float x, float y) {
    const Color metal = Color::rgb(205, 210, 220);
    const Color body = Color::rgb(236, 170, 30);
    // Keyhole: a dot over a short slot.
    const float kx = x - 0.5f, ky = y - 0.33f;
    // Tested before the body because the keyhole lies inside it and the first match wins. The
    // dot's radius is the root of 0.004, about 0.063.
    if (kx * kx + ky * ky < 0.004f || (std::abs(kx) < 0.025f && y > 0.17f && y < 0.33f))
      return Color::rgb(60, 40, 10);
    if (x > 0.16f && x < 0.84f && y > 0.06f && y < 0.56f) return body;
    // Shackle: the upper half of a ring.
    const float dx = x - 0.5f, dy = y - 0.56f;
    const float r = std::sqrt(dx * dx + dy * dy);
    if (dy >= 0 && r > 0.2f && r < 0.3f) return metal;
    if (dy < 0 && dy > -0.05f && std::abs(std::abs(dx) - 0.25f) < 0.05f) return metal;
    return Color::clear();
  });
}

std::shared_ptr<Sprite> coinSprite() {
  return drawnSprite(64, [](float x, float y) {
    const float dx = x - 0.5f, dy = y - 0.5f;
    const float r = std::sqrt(dx * dx + dy * dy);
    // The tests depend on their order: beyond 0.48 is clear, so the next line only colours the rim
    // from 0.40 to 0.48, and what is left after the inner ring is plain gold.
    if (r > 0.48f) return Color::clear();
    if (r > 0.40f) return Color::rgb(190, 120, 10);
    if (r < 0.22f && r > 0.15f) return Color::rgb(215, 150, 20);
    return Color::rgb(250, 200, 40);
  });
}

GameObject* panel(const std::string& name, Transform* parent, Vec2 pos, Vec2 size, Color color) {
  GameObject* o = uiObject(name, parent, pos, size);
  auto* img = o->addComponent<Image>();
  img->color = color;
  // The picture takes no taps, so a panel used as a frame does not catch those meant for a button.
  img->raycastTarget = false;
  return o;
}

GameObject* label(const std::string& name, Transform* parent, const std::string& text, Vec2 pos, Vec2 size,
                  int fontSize, Color color = Color::white()) {
  GameObject* o = uiObject(name, parent, pos, size);
  auto* t = o->addComponent<Text>();
  t->text = text;
  t->fontSize = fontSize;
  t->color = color;
  t->alignment = TextAnchor::MiddleCenter;
  return o;
}

// A button named `name` (the name scripts press) with a caption.
GameObject* button(const std::string& name, Transform* parent, const std::string& caption, Vec2 pos, Vec2 size,
                   std::function<void()> action, int fontSize = 40, Color color = kButton) {
  GameObject* o = uiObject(name, parent, pos, size);
  o->addComponent<Image>()->color = color;
  auto* b = o->addComponent<Button>();
  b->pressedColor = kPressed;
  b->disabledColor = Color::rgb(120, 120, 120, 200);
  b->onClick.addListener(std::move(action));
  // Qualified because the string parameter `caption` hides the function of the same name.
  content::caption(&o->transform(), caption, fontSize);
  return o;
}

// A yellow frame behind `around`, shown while its choice is the current one.
GameObject* highlight(const std::string& name, Transform* parent, Vec2 pos, Vec2 size) {
  // Adds 16 to each dimension, so 8 units show on every side: a 360 by 90 button gets a 376 by 106
  // frame. Callers create it before its button so that it lies behind.
  GameObject* o = panel(name, parent, pos, size + Vec2(16, 16), kAccent);
  o->setActive(false);
  return o;
}

void titlePanel(YardworksMainMenu* menu, Transform* canvas) {
  GameObject* p = uiObject("MainMenu", canvas, {0, 0}, {1920, 1080});
  menu->mainMenu = p;
  Transform* t = &p->transform();
  label("Title", t, "YARDWORKS", {0, 330}, {1400, 160}, 140, kAccent);
  label("Subtitle", t, "construction site simulator", {0, 230}, {1200, 60}, 44);
  button("Play", t, "PLAY", {0, 70}, {480, 130}, [menu] { menu->PlayButton(); }, 64, kAccent);
  button("MoreGames", t, "More games", {-340, -110}, {300, 90}, [menu] { menu->MoreGamesButton(); }, 34);
  button("RateUs", t, "Rate us", {0, -110}, {300, 90}, [menu] { menu->RateUsButton(); }, 34);
  // Goes through AskQuit; ExitBtn is wired to the Quit button of quitPanel.
  button("Exit", t, "Exit", {340, -110}, {300, 90}, [menu] { menu->AskQuit(); }, 34);
  button("Settings", t, "Settings", {0, -210}, {300, 80}, [menu] { menu->OpenSettings(); }, 34);

  label("SteeringCaption", t, "Steering of trucks and tractor", {0, -280}, {1000, 60}, 36);
  struct Choice {
    const char* name;
    const char* caption;
    // Names the menu field that receives this choice's frame, so that one loop can fill all three.
    GameObject* LevelMenuBase::*selector;
  };
  // The row index is the number passed to SetController: 0 touch, 1 tilt, 2 steering wheel.
  // Reordering the rows changes what a press selects, not just the layout.
  const Choice choices[] = {{"Touch", "Touch buttons", &LevelMenuBase::touchSelector},
                            {"Tilt", "Tilt", &LevelMenuBase::tiltSelector},
                            {"Steer", "Steering wheel", &LevelMenuBase::steerSelector}};
  for (int i = 0; i < 3; ++i) {
    const Vec2 pos{-400.f + 400.f * float(i), -370};
    menu->*choices[i].selector = highlight(std::string(choices[i].name) + "Selector", t, pos, {360, 90});
    button(choices[i].name, t, choices[i].caption, pos, {360, 90}, [menu, i] { menu->SetController(i); }, 34);
  }
}

void modePanel(YardworksMainMenu* menu, Transform* canvas) {
  GameObject* p = panel("ModeSelection", canvas, {0, -20}, {1700, 860}, kPanel);
  menu->modeSelection = p;
  Transform* t = &p->transform();
  label("Caption", t, "Choose a mode", {0, 350}, {1000, 80}, 64, kAccent);
  button("ConstructionMode", t, "Construction site", {-540, 140}, {480, 220}, [menu] { menu->ForkMode(); }, 44);
  button("ExcavatorMode", t, "Excavator\nautomatic", {0, 140}, {480, 220}, [menu] { menu->ExcavatorMode(); }, 44);
  button("ManualExcavatorMode", t, "Excavator\nmanual", {540, 140}, {480, 220},
         [menu] { menu->ManualExcavatorMode(); }, 44);

  struct Soon {
    const char* name;
    const char* caption;
    std::function<void()> press;
    GameObject* LevelMenuBase::*text;
  };
  const Soon soon[] = {
      {"CraneMode", "Crane", [menu] { menu->CraneMode(); }, &LevelMenuBase::comingSoonTextCrane},
      {"AirportMode", "Airport", [menu] { menu->AirportMode(); }, &LevelMenuBase::comingSoonTextAirport},
      {"RoadMode", "Road", [menu] { menu->RoadMode(); }, &LevelMenuBase::comingSoonTextRoad},
      {"BridgeMode", "Bridge", [menu] { menu->BridgeMode(); }, &LevelMenuBase::comingSoonTextBridge},
  };
  for (int i = 0; i < 4; ++i) {
    // The rows land at x = -600, -200, 200 and 600, so their order in the table is the order on
    // screen.
    const Vec2 pos{-600.f + 400.f * float(i), -130};
    button(soon[i].name, t, soon[i].caption, pos, {340, 140}, soon[i].press, 40,
           Color::rgb(70, 70, 80));
    GameObject* text = label(std::string(soon[i].name) + "ComingSoon", t, "Coming soon", pos - Vec2(0, 110),
                             {340, 50}, 32, kAccent);
    // Starts hidden; the menu gets the pointer below so that it can show the text.
    text->setActive(false);
    menu->*soon[i].text = text;
  }
  button("ModeBack", t, "Back", {-700, -360}, {220, 80}, [menu] { menu->BackButton(); }, 36);
  p->setActive(false);
}

void levelPanel(YardworksMainMenu* menu, Transform* canvas) {
  GameObject* p = panel("LevelSelection", canvas, {0, -20}, {1700, 860}, kPanel);
  menu->levelSelection = p;
  Transform* t = &p->transform();
  label("Caption", t, "Choose a level", {0, 350}, {1000, 80}, 64, kAccent);

  // Drawn once and shared by the 23 entries, as painting costs a function call for each of 64 x 64
  // pixels.
  const auto lock = padlockSprite();
  constexpr int kColumns = 8;
  for (int i = 0; i < kLevelEntries; ++i) {
    const int row = i / kColumns, col = i % kColumns;
    // Fills rows of 8, 8 and 7. Level 10 has i = 9, so row 1, column 1 and position (-500, 10).
    const Vec2 pos{-700.f + 200.f * float(col), 200.f - 190.f * float(row)};
    GameObject* entry = uiObject("LevelEntry" + std::to_string(i + 1), t, pos, {170, 160});
    // First child: the marker of the newest unlocked level.
    highlight("NewestMarker", &entry->transform(), {0, 0}, {170, 160});
    // A fresh constant for each pass, captured by value in both callbacks; it counts from 1, while
    // the lists below are indexed from 0.
    const int number = i + 1;
    GameObject* b = button("Level" + std::to_string(number), &entry->transform(), std::to_string(number), {0, 0},
                           {170, 160}, [menu, number] { menu->PressLevelButton(number); }, 64);
    // Entries start locked: the button is off and the lock object is left active.
    b->getComponent<Button>()->interactable = false;
    // The lock covers the whole entry while shown, so a tap on a locked
    // level reaches it and says what unlocks the level.
    GameObject* lockObj = uiObject("Lock", &entry->transform(), {0, 0}, {170, 160});
    // Drawn clear because it is there to take the tap, not to be seen.
    lockObj->addComponent<Image>()->color = Color::clear();
    lockObj->addComponent<Button>()->onClick.addListener([menu, number] { menu->PressLockedLevel(number); });
    GameObject* padlock = uiObject("Padlock", &lockObj->transform(), {48, -42}, {64, 64});
    auto* img = padlock->addComponent<Image>();
    img->sprite = lock;
    // Otherwise the picture could take a tap in its corner before the lock's button behind it.
    img->raycastTarget = false;
    // The three lists grow in step, so index number - 1 means the same level in each.
    menu->levelButtons.push_back(&entry->transform());
    menu->levelButtonsInteract.push_back(&b->transform());
    menu->levelLocks.push_back(&lockObj->transform());
  }

  button("UnlockLevelAd", t, "Unlock next level (watch an ad)", {250, -360}, {640, 80},
         [menu] { menu->levelreward(); }, 34, Color::rgb(40, 120, 70));
  // One page of levels: back goes straight to the mode choice.
  GameObject* modes = menu->modeSelection;
  // Switches the two panels directly, without a menu method for going back, so the click sound has
  // to be asked for here too.
  button("LevelBack", t, "Back", {-700, -360}, {220, 80},
         [menu, p, modes] {
           menu->ButtonClickSound();
           p->setActive(false);
           modes->setActive(true);
         },
         36);
  p->addComponent<YardworksLevelSelectionSet>()->mainScript = menu;
  p->setActive(false);
}

void coinBar(YardworksMainMenu* menu, Transform* canvas) {
  // Top right, under the banner's strip.
  GameObject* bar = panel("Coins", canvas, {700, 365}, {440, 84}, Color::rgb(0, 0, 0, 160));
  Transform* t = &bar->transform();
  GameObject* icon = uiObject("CoinIcon", t, {-180, 0}, {64, 64});
  icon->addComponent<Image>()->sprite = coinSprite();
  icon->getComponent<Image>()->raycastTarget = false;
  GameObject* amount = label("CoinAmount", t, "0", {-70, 0}, {150, 70}, 44, kAccent);
  // Replaces the centring that label() sets, so the number stays beside the coin whatever its
  // length.
  amount->getComponent<Text>()->alignment = TextAnchor::MiddleLeft;
  auto* coinsLabel = bar->addComponent<MenuCoinsLabel>();
  coinsLabel->label = amount->getComponent<Text>();
  // Has to equal the width of the CoinAmount box above, because the label shrinks its text to this
  // value and does not look at the box.
  coinsLabel->width = 150;
  coinsLabel->fontSize = 44;
  button("CoinsAd", t, "+500 (ad)", {125, 0}, {170, 64}, [menu] { menu->coinsreward(); }, 30,
         Color::rgb(40, 120, 70));
}

// A small box with a message that hides itself, in the band above the
// stripe, clear of every panel's buttons.
void noticeBox(YardworksMainMenu* menu, Transform* canvas) {
  // Spans y -498 to -442. The stripe's top is at -500 and the lowest Back button ends at -20 - 360
  // - 40 = -420, so the box fits between them; moving either means checking this again.
  GameObject* n = panel("Notice", canvas, {0, -470}, {1000, 56}, Color::rgb(0, 0, 0, 220));
  menu->notice = n;
  menu->noticeText = label("NoticeText", &n->transform(), "", {0, 0}, {980, 52}, 36, kAccent)->getComponent<Text>();
  n->setActive(false);
}

void quitPanel(YardworksMainMenu* menu, Transform* canvas) {
  // The question dims and blocks the whole menu behind it, at any aspect.
  GameObject* p = panel("QuitConfirm", canvas, {0, 0}, {6000, 3000}, Color::rgb(0, 0, 0, 170));
  // The box is a child of the dimmed backdrop, so switching quitConfirm shows or hides both.
  Transform* t = &panel("QuitBox", &p->transform(), {0, 0}, {900, 420}, Color::rgb(24, 30, 40))->transform();
  label("QuitQuestion", t, "Quit the game?", {0, 100}, {800, 90}, 60, kAccent);
  button("QuitYes", t, "Quit", {-200, -80}, {320, 110}, [menu] { menu->ExitBtn(); }, 44, Color::rgb(180, 60, 50));
  button("QuitNo", t, "Stay", {200, -80}, {320, 110}, [menu] { menu->CancelQuit(); }, 44, Color::rgb(40, 120, 70));
  menu->quitConfirm = p;
  p->setActive(false);
}

void linkPanel(YardworksMainMenu* menu, Transform* canvas) {
  GameObject* p = panel("LinkPanel", canvas, {0, 0}, {1200, 460}, kPanel);
  Transform* t = &p->transform();
  label("LinkCaption", t, "No browser could open this link:", {0, 140}, {1100, 70}, 44);
  // Created empty: the address is known only when a link fails to open.
  menu->linkText = label("LinkAddress", t, "", {0, 40}, {1140, 90}, 34, kAccent)->getComponent<Text>();
  button("LinkCopy", t, "Copy", {-200, -120}, {320, 100}, [menu] { menu->CopyLink(); }, 40, Color::rgb(40, 120, 70));
  button("LinkClose", t, "Close", {200, -120}, {320, 100}, [menu] { menu->CloseLink(); }, 40);
  menu->linkPanel = p;
  p->setActive(false);
}

}  // namespace

void buildMenuScene(Scene&) {
  GameObject* cam = GameObject::create("Main Camera");
  cam->setTag("MainCamera");
  auto* camera = cam->addComponent<Camera>();
  camera->clearFlags = CameraClear::SolidColor;
  camera->backgroundColor = Color::rgb(34, 44, 58);

  GameObject* listener = GameObject::create("MainListner");
  auto* source = listener->addComponent<AudioSource>();

  GameObject* canvasObj = GameObject::create("Canvas");
  canvasObj->addComponent<RectTransform>();
  canvasObj->addComponent<Canvas>();
  Transform* canvas = &canvasObj->transform();
  // Hazard stripe along the bottom edge.
  panel("Stripe", canvas, {0, -520}, {1920, 40}, kAccent);

  GameObject* menuObj = GameObject::create("YardworksMainMenu");
  auto* menu = menuObj->addComponent<YardworksMainMenu>();
  menu->buttonClickSound = AudioClip::click();
  menu->mainListner = source;
  menu->developerPageUrl = "https://store.example/developer/yardworks-studio";
  menu->gamePageUrl = "https://store.example/app/yardworks";

  // These three overlap in the middle of the canvas, which is why two of them are built hidden.
  // levelPanel also reads the mode panel that modePanel stored, so those two must keep their
  // order.
  titlePanel(menu, canvas);
  modePanel(menu, canvas);
  levelPanel(menu, canvas);
  coinBar(menu, canvas);
  quitPanel(menu, canvas);
  linkPanel(menu, canvas);
  SettingsMenu* settings = buildSettingsPanel(canvas);
  menu->settings = settings;
  menu->settingsPanel = &settings->gameObject();
  noticeBox(menu, canvas);
}

}  // namespace content
