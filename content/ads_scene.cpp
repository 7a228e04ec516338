/*
 * Builds a canvas whose buttons drive the ad manager, the two banner panels or the reachability
 * override, and keeps the coin, status and log labels in step with the results. Button actions are
 * plain function pointers with no captured state, so they look up AdmobAdsManager::Instance or
 * g_panel when clicked. Log lines travel the other way: a sink appends them to a shared buffer
 * under its mutex, and onUpdate copies the buffer to the screen when its version has moved.
 */
#include "content/ads_scene.h"

#include "content/ui_parts.h"
#include <string>
#include <vector>

#include "engine/core/log.h"
#include "engine/core/platform.h"
#include "engine/core/settings_store.h"
#include "engine/render/camera.h"
#include "engine/scene/game_object.h"
#include "engine/ui/button.h"
#include "engine/ui/canvas.h"
#include "engine/ui/image.h"
#include "engine/ui/rect_transform.h"
#include "engine/ui/text.h"
#include "game/ads/AdmobAdsManager.h"
#include "game/ads/AdmobId.h"
#include "game/ads/BannerAdz.h"
#include "game/ads/ShowMediumRectangle.h"
#include "game/core/ProgressKeys.h"

using namespace yw;

namespace content {
namespace {

constexpr size_t kShownLines = 22;

Text* textIn(GameObject* o, int size, TextAnchor alignment) {
  auto* t = o->addComponent<Text>();
  t->fontSize = size;
  t->alignment = alignment;
  return t;
}

void button(Transform* parent, const std::string& caption, Vec2 pos, void (*action)()) {
  GameObject* o = uiObject(caption, parent, pos, {380, 64});
  o->addComponent<Image>()->color = Color::rgb(35, 45, 60, 220);
  auto* b = o->addComponent<Button>();
  b->pressedColor = Color::rgb(250, 190, 30);
  b->onClick.addListener(action);
  GameObject* l = uiObject("Label", &o->transform(), {0, 0}, {0, 0});
  // The label starts with zero size; stretching it to the parent is what spreads the centred
  // caption over the whole button.
  l->getComponent<RectTransform>()->stretchToParent();
  textIn(l, 26, TextAnchor::MiddleCenter)->text = caption;
}

// The manager of the run, when it exists.
template <class F>
void withManager(F&& f) {
  if (AdmobAdsManager* m = AdmobAdsManager::Instance) f(*m);
}

AdsSandboxPanel* g_panel = nullptr;

// The member pointer names a field rather than an object, so the panel is found at the click and
// can be built after the buttons that toggle it.
void togglePanel(GameObject* AdsSandboxPanel::*which) {
  if (!g_panel) return;
  GameObject* p = g_panel->*which;
  p->setActive(!p->activeSelf());
}

}  // namespace

void AdsSandboxPanel::onEnable() {
  g_panel = this;
  // The sink holds the buffer weakly: a log call that arrives after the panel is destroyed fails
  // to lock it and drops the line, while one already running keeps the buffer alive until it
  // returns.
  std::weak_ptr<Lines> weak = lines_;
  sink_ = log::addSink([weak](LogLevel, const std::string& line) {
    // rfind with position 0 matches at the start only, so this is a prefix test. The prefix is six
    // characters long, which onUpdate relies on when it cuts it off with substr(6).
    if (line.rfind("ZK >> ", 0) != 0) return;
    if (auto l = weak.lock()) {
      std::lock_guard lock(l->mutex);
      l->lines.push_back(line);
      // One line is added per call, so removing one is enough to hold the buffer at 22; the 23rd
      // line pushes out the first.
      if (l->lines.size() > kShownLines) l->lines.pop_front();
      ++l->version;
    }
  });
}

void AdsSandboxPanel::onDisable() {
  log::removeSink(sink_);
  // Another panel may have been enabled since and taken over g_panel; its pointer must survive
  // this one's shutdown.
  if (g_panel == this) g_panel = nullptr;
}

void AdsSandboxPanel::onUpdate() {
  // Texts change only when something happened, so a quiet frame allocates nothing.
  const int balance = prefs().getInt(ProgressKeys::coinsreward);
  // shownCoins_ moves only when the label is bound, so a label assigned after the component is
  // added still gets its first text.
  if (coins && balance != shownCoins_) {
    shownCoins_ = balance;
    coins->text = "Coins: " + std::to_string(balance);
  }
  std::lock_guard lock(lines_->mutex);
  // shownVersion_ starts at ~0u and the buffer's version at 0, so the first update with a bound
  // label counts as a change and clears it.
  if (logText && lines_->version != shownVersion_) {
    shownVersion_ = lines_->version;
    logText->text.clear();
    for (auto& l : lines_->lines) logText->text += l.substr(6) + "\n";
  }
  if (status) {
    const bool online = platform::internetReachability() != Reachability::NotReachable;
    const char* now = online ? "online" : "OFFLINE";
    if (status->text != now) status->text = now;
  }
}

void buildAdsScene(Scene&) {
  GameObject* cam = GameObject::create("Main Camera");
  cam->setTag("MainCamera");
  cam->addComponent<Camera>()->backgroundColor = Color::rgb(28, 34, 44);

  // The manager, as the start-up scene would carry it.
  GameObject* adsObject = GameObject::create("AdmobAdsManager");
  auto* manager = adsObject->addComponent<AdmobAdsManager>();
  manager->AndroidAdmob_ID = AdmobId::FromSettings("production");
  manager->TestAdmob_ID = AdmobId::FromSettings("test");
  manager->enableTestAds = true;

  GameObject* canvasObj = GameObject::create("Canvas");
  canvasObj->addComponent<RectTransform>();
  canvasObj->addComponent<Canvas>();
  Transform* canvas = &canvasObj->transform();

  struct Spec {
    const char* caption;
    void (*action)();
  };
  const Spec specs[] = {
      {"Load interstitial", [] { withManager([](AdmobAdsManager& m) { m.LoadInterstitial(); }); }},
      {"Show interstitial", [] { withManager([](AdmobAdsManager& m) { m.ShowInterstitial(); }); }},
      {"Load video", [] { withManager([](AdmobAdsManager& m) { m.LoadVideo(); }); }},
      {"Show video", [] { withManager([](AdmobAdsManager& m) { m.ShowVideo(); }); }},
      {"Load rewarded", [] { withManager([](AdmobAdsManager& m) { m.LoadRewardedVideo(); }); }},
      {"Rewarded: +500 coins", [] { withManager([](AdmobAdsManager& m) { m.ShowRewardedCoin(); }); }},
      {"Load rewarded inter.", [] { withManager([](AdmobAdsManager& m) { m.LoadRewardedInterstitial(); }); }},
      {"Show rewarded inter.",
       [] {
         withManager([](AdmobAdsManager& m) {
           // The reward callback looks the manager up again instead of capturing m, so it holds no
           // reference that could dangle if it runs later.
           m.ShowRewardedInterstitialAd([] { withManager([](AdmobAdsManager& r) { r.GiveCoin(); }); });
         });
       }},
      {"Banner panel", [] { togglePanel(&AdsSandboxPanel::bannerPanel); }},
      {"Rectangle panel", [] { togglePanel(&AdsSandboxPanel::rectanglePanel); }},
      {"Online or offline",
       [] {
         // Flips whatever is reported now, including an earlier override, so repeated clicks
         // alternate between the two states.
         const bool online = platform::internetReachability() != Reachability::NotReachable;
         platform::overrideReachability(true, online ? Reachability::NotReachable : Reachability::ReachableViaLocalArea);
       }},
  };
  float y = 370;
  for (const Spec& s : specs) {
    // Buttons are 64 high and 74 apart, leaving a gap of 10: the first sits at y = 370 and the
    // eleventh at -370.
    button(canvas, s.caption, {-300, y}, s.action);
    y -= 74;
  }

  GameObject* panelObj = uiObject("AdsSandboxPanel", canvas, {0, 0}, {0, 0});
  auto* panel = panelObj->addComponent<AdsSandboxPanel>();
  panel->coins = textIn(uiObject("Coins", canvas, {-300, 440}, {380, 50}), 34, TextAnchor::MiddleCenter);
  panel->status = textIn(uiObject("Status", canvas, {-780, 440}, {300, 50}), 30, TextAnchor::MiddleLeft);
  GameObject* logBox = uiObject("AdLog", canvas, {470, -30}, {900, 900});
  logBox->addComponent<Image>()->color = Color::rgb(0, 0, 0, 150);
  panel->logText = textIn(uiObject("Lines", &logBox->transform(), {0, 0}, {870, 870}), 22, TextAnchor::UpperLeft);

  // Two panels that show a banner while they are open.
  panel->bannerPanel = uiObject("BannerPanel", canvas, {-780, 200}, {300, 60});
  textIn(panel->bannerPanel, 24, TextAnchor::MiddleLeft)->text = "banner panel open";
  panel->bannerPanel->addComponent<BannerAdz>();
  // Closed only after its component is added; togglePanel opens it later by flipping activeSelf.
  panel->bannerPanel->setActive(false);
  panel->rectanglePanel = uiObject("RectanglePanel", canvas, {-780, 140}, {300, 60});
  textIn(panel->rectanglePanel, 24, TextAnchor::MiddleLeft)->text = "rectangle panel open";
  panel->rectanglePanel->addComponent<ShowMediumRectangle>();
  panel->rectanglePanel->setActive(false);
}

}  // namespace content
