#include "content/startup_scene.h"

#include <filesystem>
#include <string>

#include "content/level_file.h"
#include "content/services.h"
#include "content/ui_parts.h"
#include "engine/net/web_request.h"
#include "engine/render/camera.h"
#include "engine/scene/game_object.h"
#include "engine/ui/button.h"
#include "engine/ui/canvas.h"
#include "engine/ui/image.h"
#include "engine/ui/rect_transform.h"
#include "engine/ui/text.h"
#include "game/menus/GameId.h"
#include "game/startup/AdsConsentFirstController.h"

using namespace yw;

namespace content {
namespace {

using Handler = void (AdsConsentFirstController::*)();

const Color kInk = Color::rgb(30, 34, 40);

// A full-screen object whose Image receives a picture when one loads.
GameObject* screen(const std::string& name, Transform* parent, Color plain) {
  GameObject* o = uiObject(name, parent, {0, 0}, {0, 0});
  o->getComponent<RectTransform>()->stretchToParent();
  o->addComponent<Image>()->color = plain;
  return o;
}

void text(Transform* parent, const std::string& name, const std::string& s, Vec2 pos, Vec2 size, int fontSize,
          Color color = kInk, TextAnchor align = TextAnchor::MiddleCenter) {
  caption(&uiObject(name, parent, pos, size)->transform(), s, fontSize, color, align);
}

void button(Transform* parent, const std::string& name, const std::string& label, Vec2 pos, Vec2 size, Color fill,
            AdsConsentFirstController* controller, Handler handler) {
  GameObject* o = uiObject(name, parent, pos, size);
  o->addComponent<Image>()->color = fill;
  auto* b = o->addComponent<Button>();
  b->pressedColor = Color::rgb(200, 200, 200);
  WeakRef<AdsConsentFirstController> target = controller->weakAs(controller);
  b->onClick.addListener([target, handler] {
    if (auto* c = target.get()) (c->*handler)();
  });
  caption(&o->transform(), label, 32, Color::white());
}

// One screen of the dialog; `ticked` tells which of the two.
GameObject* consentScreen(const std::string& name, Transform* canvas, bool ticked,
                          AdsConsentFirstController* controller) {
  GameObject* panel = screen(name, canvas, Color::rgb(20, 28, 40));
  Transform* p = &panel->transform();
  GameObject* card = uiObject("Card", p, {0, 0}, {1200, 760});
  card->addComponent<Image>()->color = Color::rgb(245, 244, 238);
  Transform* c = &card->transform();
  text(c, "Title", "Your privacy", {0, 300}, {1100, 80}, 56);
  text(c, "Body",
       "We show advertisements to keep this game free. With your consent our ad partners may use "
       "data from this device to choose ads that suit you. You can change your mind at any time.",
       {0, 150}, {1060, 200}, 32);
  const Color accent = Color::rgb(240, 170, 20);
  if (ticked) {
    button(c, "UntickButton", "[X]", {-440, -20}, {90, 90}, accent, controller,
           &AdsConsentFirstController::On_Untickbutton);
  } else {
    button(c, "TickButton", "[  ]", {-440, -20}, {90, 90}, Color::rgb(110, 116, 126), controller,
           &AdsConsentFirstController::On_tickbutton);
  }
  text(c, "Agree", "I agree to personalised advertisements", {60, -20}, {860, 90}, 34, kInk,
       TextAnchor::MiddleLeft);
  button(c, "PrivacyButton", "Privacy policy", {-300, -250}, {420, 100}, Color::rgb(60, 90, 140), controller,
         &AdsConsentFirstController::PrivacyOpen);
  button(c, "NoThanksButton", "No thanks", {0, -130}, {420, 80}, Color::rgb(110, 116, 126), controller,
         &AdsConsentFirstController::NoThanksButton);
  // Confirming needs the ticked box: the OK button is on screen 2 only.
  if (ticked) {
    button(c, "OkButton", "OK", {300, -250}, {420, 100}, Color::rgb(40, 140, 70), controller,
           &AdsConsentFirstController::Okbutton);
  } else {
    text(c, "TickHint", "Tick the box to continue", {300, -250}, {420, 100}, 28, Color::rgb(110, 116, 126));
  }
  return panel;
}

}  // namespace

void buildStartupScene(Scene&) {
  ensureServices();
  GameObject* cam = GameObject::create("Main Camera");
  cam->setTag("MainCamera");
  auto* camera = cam->addComponent<Camera>();
  camera->clearFlags = CameraClear::SolidColor;
  camera->backgroundColor = Color::rgb(20, 24, 30);

  // Names the picture files; created before the controller starts.
  GameObject::create("GameId")->addComponent<GameId>()->gameid = "yardworks";

  GameObject* canvasObj = GameObject::create("Canvas");
  canvasObj->addComponent<RectTransform>();
  canvasObj->addComponent<Canvas>();
  Transform* canvas = &canvasObj->transform();

  auto* controller = GameObject::create("AdsConsentFirstController")->addComponent<AdsConsentFirstController>();
  // The privacy policy ships with the game; the store page is set before release
  // (an empty link logs and opens nothing).
  controller->privacyFile = (std::filesystem::path(levelsDir()).parent_path() / "legal" / "privacy.html").string();
  controller->PrivacyLink = net::fileUrl(controller->privacyFile);
  controller->MoreAppsLink = "";

  // The plain splash lies under UserSplash, whose Image stays off until its
  // picture comes in and then covers it.
  GameObject* plain = screen("SplashPlain", canvas, Color::rgb(240, 170, 20));
  text(&plain->transform(), "Name", "YARDWORKS", {0, 60}, {1600, 200}, 150);
  text(&plain->transform(), "Loading", "Loading...", {0, -120}, {800, 80}, 40);
  GameObject* splash = screen("UserSplash", canvas, Color::white());
  splash->getComponent<Image>()->setEnabled(false);

  // Screen 1 starts shown: without its picture the dialog must still be there
  // to answer. Players who consented have it hidden at start.
  GameObject* untick = consentScreen("consentad_untickpanel", canvas, false, controller);
  GameObject* tick = consentScreen("consenttad_tickpanel", canvas, true, controller);
  tick->setActive(false);

  // The privacy page as text, for when no browser opens it; over everything.
  GameObject* privacy = screen("PrivacyPanel", canvas, Color::rgb(245, 244, 238));
  GameObject* body = uiObject("PrivacyText", &privacy->transform(), {0, 40}, {1700, 900});
  controller->privacyText = body->addComponent<Text>();
  controller->privacyText->fontSize = 26;
  controller->privacyText->color = kInk;
  button(&privacy->transform(), "PrivacyClose", "Close", {0, -480}, {360, 90}, Color::rgb(60, 90, 140), controller,
         &AdsConsentFirstController::ClosePrivacy);
  privacy->setActive(false);
  controller->privacyPanel = privacy;

  controller->UserSplash = splash;
  controller->consentad_untickpanel = untick;
  controller->consenttad_tickpanel = tick;
}

}  // namespace content
