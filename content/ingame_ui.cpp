/*
 * Assembles the in-level interface under a given canvas and connects it to one InGameUIManager.
 * The manager and the level timer share a root object, and the manager receives pointers to the
 * panels, selectors, hand and pause button so that it can show and hide them. Clicks travel the
 * other way, through listeners that reach the manager by a weak reference. Panels are created
 * hidden, and their inner boxes are returned so that a scene can add its own buttons. The sandbox
 * at the end supplies a yard, camera and canvas, then starts the timer.
 */
#include "content/ingame_ui.h"

#include <functional>
#include <string>

#include "content/excavator_model.h"
#include "content/settings_panel.h"
#include "content/ui_parts.h"
#include "engine/audio/audio_clip.h"
#include "engine/audio/audio_source.h"
#include "engine/render/camera.h"
#include "engine/render/mesh.h"
#include "engine/scene/engine.h"
#include "engine/scene/game_object.h"
#include "engine/ui/button.h"
#include "engine/ui/canvas.h"
#include "engine/ui/image.h"
#include "engine/ui/rect_transform.h"
#include "engine/ui/text.h"
#include "game/ads/BannerAdz.h"
#include "game/ads/ShowMediumRectangle.h"
#include "game/ads/Show_Admob_InterstitialAd.h"
#include "game/menus/InGameUIManager.h"
#include "game/menus/LevelTimer.h"

using namespace yw;

namespace content {

namespace {

using Manager = WeakRef<InGameUIManager>;

// A full-screen dimmer with a centred box; hidden until the game opens it.
GameObject* panel(const std::string& name, Transform* canvas, const std::string& title, Color titleColor,
                  Transform** box) {
  // The zero size does not matter, because stretching to the parent makes the dimmer cover the
  // whole canvas.
  GameObject* p = uiObject(name, canvas, {0, 0}, {0, 0});
  p->getComponent<RectTransform>()->stretchToParent();
  p->addComponent<Image>()->color = {0, 0, 0, 0.55f};
  GameObject* b = uiImage("Box", &p->transform(), {0, 0}, {960, 660}, Color::rgb(38, 42, 48, 240));
  GameObject* t = uiObject("Title", &b->transform(), {0, 240}, {900, 110});
  caption(&t->transform(), title, 76, titleColor);
  *box = &b->transform();
  // Hidden only after its first contents exist. Callers go on adding buttons to the box while the
  // panel is inactive.
  p->setActive(false);
  return p;
}

// One steering choice: a highlight frame drawn behind its button.
GameObject* steeringChoice(const std::string& what, Transform* box, float x, const std::string& label, int index,
                           Manager m) {
  // The frame is made before the button so that it is drawn behind it. At 262 by 182 against 240
  // by 160 it shows as an 11 unit border on each side.
  GameObject* selector = uiImage(what + "Selector", box, {x, -150}, {262, 182}, Color::rgb(255, 200, 40));
  selector->setActive(false);
  button(what + "Button", box, {x, -150}, {240, 160}, Color::rgb(70, 90, 120), label, 40, [m, index] {
    if (auto* ui = m.get()) ui->SetController(index);
  });
  return selector;
}

}  // namespace

GameObject* button(const std::string& name, Transform* parent, Vec2 pos, Vec2 size, Color color,
                   const std::string& label, int labelSize, std::function<void()> onClick) {
  // The image is the button's background and the caption becomes its child, so moving or hiding
  // the returned object takes the label along.
  GameObject* o = uiImage(name, parent, pos, size, color);
  o->addComponent<Button>()->onClick.addListener(std::move(onClick));
  caption(&o->transform(), label, labelSize);
  return o;
}

InGameUI buildInGameUI(Transform* canvas) {
  GameObject* root = uiObject("InGameUI", canvas, {0, 0}, {0, 0});
  root->getComponent<RectTransform>()->stretchToParent();
  auto* ui = root->addComponent<InGameUIManager>();
  // The small banner at the top while a level runs; the HUD sits under its strip.
  root->addComponent<BannerAdz>();
  auto* timer = root->addComponent<LevelTimer>();
  ui->mainListner = root->addComponent<AudioSource>();
  ui->buttonClickSound = AudioClip::click();
  ui->forkSound = AudioClip::click();
  ui->liftSound = AudioClip::hydraulicWhine();
  // Each listener copies this weak reference and tests it on every click, so a click that arrives
  // after the manager is gone does nothing.
  Manager m = ui->weakAs(ui);
  Transform* r = &root->transform();

  GameObject* timerBox = uiImage("TimerBox", r, {-690, 355}, {500, 90}, Color::rgb(20, 24, 30, 190));
  GameObject* timerObj = uiObject("TimerText", &timerBox->transform(), {0, 0}, {0, 0});
  timerObj->getComponent<RectTransform>()->stretchToParent();
  timer->timerText = timerObj->addComponent<Text>();
  // Shown until the timer writes its own text.
  timer->timerText->text = "Level Time: 00:00";
  timer->timerText->fontSize = 46;
  timer->timerText->color = Color::white();
  timer->timerText->alignment = TextAnchor::MiddleCenter;

  ui->pauseButton = button("PauseButton", r, {860, 340}, {120, 120}, Color::rgb(240, 180, 30), "II", 60, [m] {
    if (auto* u = m.get()) u->PauseButton();
  });

  GameObject* parking = uiImage("ParkingImage", r, {0, 260}, {360, 130}, Color::rgb(30, 90, 200, 230));
  caption(&parking->transform(), "P  Park here", 52);
  parking->setActive(false);
  ui->parkingimg = parking;

  // Tutorial hand: a pointer that slides between two spots, lit near the far one.
  GameObject* hand = uiImage("Hand", r, {420, -330}, {90, 90}, Color::rgb(250, 230, 200));
  // A child of the hand, so the larger pale square moves and hides with it.
  ui->handSelecter = uiImage("HandSelecter", &hand->transform(), {0, 0}, {130, 130}, Color::rgb(255, 255, 255, 90));
  ui->hand = hand;
  // The near spot equals the position the hand is created at, and both ends share y = -330, so the
  // path between them is level.
  ui->minX = {420, -330, 0};
  ui->maxX = {640, -330, 0};
  ui->speedTranslate = 300;
  hand->setActive(false);

  // Every panel() call overwrites this pointer. The pause and complete boxes are therefore saved
  // before the next call, and after the last call it stays on the fail box, which the return
  // statement relies on.
  Transform* box = nullptr;
  ui->pausePanel = panel("PausePanel", r, "Paused", Color::white(), &box);
  ui->pausePanel->addComponent<ShowMediumRectangle>();  // bottom left, beside the box
  Transform* pauseBox = box;
  button("ResumeButton", box, {0, 120}, {440, 110}, Color::rgb(60, 160, 80), "Resume", 54, [m] {
    if (auto* u = m.get()) u->ResumeButton();
  });
  GameObject* steering = uiObject("SteeringCaption", box, {0, -25}, {900, 60});
  caption(&steering->transform(), "Steering", 40, Color::rgb(200, 200, 200));
  // The numbers 0, 1 and 2 are what SetController receives for buttons, tilt and wheel, so they
  // must keep matching the manager's numbering. Steps of 280 leave 18 units between the 262 wide
  // frames.
  ui->touchSelector = steeringChoice("Touch", box, -280, "Buttons", 0, m);
  ui->tiltSelector = steeringChoice("Tilt", box, 0, "Tilt", 1, m);
  ui->steerSelector = steeringChoice("Wheel", box, 280, "Wheel", 2, m);
  button("PauseSettingsButton", box, {350, 240}, {220, 80}, Color::rgb(70, 90, 120), "Settings", 34, [m] {
    if (auto* u = m.get()) u->OpenSettings();
  });

  ui->completePanel = panel("CompletePanel", r, "Mission Complete", Color::rgb(120, 230, 120), &box);
  Transform* completeBox = box;
  ui->failPanel = panel("FailPanel", r, "Mission Failed", Color::rgb(240, 90, 80), &box);
  // A result opens with an interstitial; closing it requests the next one.
  for (GameObject* result : {ui->completePanel, ui->failPanel}) result->addComponent<Show_Admob_InterstitialAd>();
  button("ReviveButton", box, {0, 40}, {440, 120}, Color::rgb(200, 120, 40), "Revive", 54, [m] {
    if (auto* u = m.get()) {
      // The revive step runs before the resume step, and both go through the same manager pointer,
      // checked once.
      u->ReviveLogic();
      u->ResumeButton();
    }
  });
  // Last, so the settings screen lies over every panel.
  ui->settings = buildSettingsPanel(r);
  return {ui, timer, pauseBox, completeBox, box};
}

void buildInGameSandbox(Scene&) {
  groundPlane(80, Color::rgb(120, 130, 95), "Grass");
  sun({50, 30, 0});
  PartMesh blocks;
  // Each block's centre is half its height above 0, here 1 for a height of 2, so all of them stand
  // on the ground.
  blocks.box({-4, 1, 10}, {3, 2, 3});
  blocks.box({5, 0.75f, 14}, {4, 1.5f, 2});
  blocks.box({1, 2, 22}, {6, 4, 4});
  GameObject* yard = GameObject::create("Blocks");
  attach(yard, blocks, paint(Color::rgb(200, 160, 60), "Crates"));

  GameObject* cam = GameObject::create("Main Camera");
  cam->setTag("MainCamera");
  cam->transform().setPosition({0, 6, -8});
  // The position must be set first, since the look direction is worked out from where the camera
  // stands.
  cam->transform().lookAt({0, 1, 12});
  cam->addComponent<Camera>()->fieldOfView = 55;

  GameObject* canvasObj = GameObject::create("Canvas");
  canvasObj->addComponent<RectTransform>();
  canvasObj->addComponent<Canvas>();
  InGameUI ui = buildInGameUI(&canvasObj->transform());
  // The mission set-up gives the limit once the scene is live.
  Engine::current().atEndOfFrame([timer = ui.timer->weakAs(ui.timer)] {
    // The timer is held weakly because this runs later, at the end of the frame, when the object
    // may already be gone.
    if (auto* t = timer.get()) t->SetLevelTime(300);
  });
}

}  // namespace content
