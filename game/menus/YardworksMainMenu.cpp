/*
 * Runs the main menu: level locks and the newest-level marker, the panels, store links, rewarded
 * ads and the choice of scene for a level. Button handlers switch panels directly, while
 * onUpdate() waits for a store page to open and turns Esc or the pad button into Back(), which
 * closes one layer per press. Unlock state comes from the progress keys in the settings store. The
 * reward subscription made in onStart() lasts until onDestroy().
 */
#include "game/menus/YardworksMainMenu.h"

#include "engine/core/log.h"
#include "engine/core/platform.h"
#include "engine/core/settings_store.h"
#include "engine/input/input.h"
#include "engine/ui/text.h"
#include "engine/scene/engine.h"
#include "engine/scene/game_object.h"
#include "game/ads/AdmobAdsManager.h"
#include "game/ads/RewardedLevelEvent.h"
#include "game/core/ProgressKeys.h"
#include "game/core/ProgressRules.h"
#include "game/core/SceneIds.h"
#include "game/menus/SettingsMenu.h"

namespace yw {

YardworksMainMenu* YardworksMainMenu::instance = nullptr;

// Registers the name that ShowNotice() later passes to invoke().
YardworksMainMenu::YardworksMainMenu() { registerMethod("HideNotice", &YardworksMainMenu::HideNotice); }

void YardworksMainMenu::onStart() {
  instance = this;
  // The handler captures this, so onDestroy() has to unsubscribe; a later reward would otherwise
  // call into a destroyed menu.
  RewardedLevelEvent::Subscribe(this, [this](int level) {
    HideLevelLock(level);
    LevelsCheck();
  });
  using namespace ProgressKeys;
  ProgressRules::writeDefaultIfAbsent(ExcavatorLevel);
  ProgressRules::writeDefaultIfAbsent(LevelsUnlockedManual);
  showStartUpUnlocks();
  showNewestLevelMarker();
  highlightController();
}

void YardworksMainMenu::onDisable() { cancelInvoke(); }

void YardworksMainMenu::onDestroy() {
  // Cleared only while it still points here, so a newer menu that has already taken the slot keeps
  // it.
  if (instance == this) instance = nullptr;
  RewardedLevelEvent::Unsubscribe(this);
}

void YardworksMainMenu::showNewestLevelMarker() {
  // The stored value is used directly as a zero-based index: 0 marks the first button. A value
  // outside the list, or an empty slot, is logged and no marker is shown.
  const int entry = prefs().getInt(ProgressKeys::LevelsUnlocked);
  if (entry < 0 || size_t(entry) >= levelButtons.size() || !levelButtons[size_t(entry)]) {
    log::warning("YardworksMainMenu on " + gameObject().name() + ": levelButtons has no entry " +
                 std::to_string(entry) + " for \"LevelsUnlocked\"; no level marked");
    return;
  }
  Transform* button = levelButtons[size_t(entry)];
  if (button->childCount() == 0) {
    log::warning("YardworksMainMenu on " + gameObject().name() + ": levelButtons entry " + std::to_string(entry) +
                 " has no child to mark it");
    return;
  }
  // The marker is the button's first child, so the order of children in the scene matters.
  button->child(0)->gameObject().setActive(true);
}

void YardworksMainMenu::ForkMode() {
  openLevelSelection();
  excavatMode = false;
  // YardworksLevelSelectionSet::onStart() returns early for this value, as it acts only on 1.
  prefs().setInt(ProgressKeys::GameMode, 0);
  LevelsCheck();
}

// Locking everything first closes entries left open by another mode before this mode's key opens
// its own.
void YardworksMainMenu::LevelsCheck() {
  lockAllEntries();
  unlockUpTo(ProgressKeys::LevelsUnlocked);
}

void YardworksMainMenu::HideLevelLock(int entry) {
  if (entry < 0 || size_t(entry) >= levelLocks.size() || !levelLocks[size_t(entry)]) {
    log::warning("YardworksMainMenu on " + gameObject().name() + ": levelLocks has no entry " +
                 std::to_string(entry) + "; lock not hidden");
    return;
  }
  levelLocks[size_t(entry)]->gameObject().setActive(false);
}

void YardworksMainMenu::openStorePage(const std::string& url, const char* field) {
  ButtonClickSound();
  if (url.empty()) {
    logUnset(field, "no page opened");
    ShowNotice("This link is not available");
    return;
  }
  // Kept after the call because the link panel shows this address if opening fails, and CopyLink()
  // copies it.
  openingUrl_ = url;
  opening_ = platform::openURLTracked(url);
}

void YardworksMainMenu::onUpdate() {
  // The open request finishes on its own time, so its state is polled here. Success needs no
  // action; failure offers the address in the link panel. The reset makes each result count once.
  if (opening_ && opening_->load() != platform::OpenState::Pending) {
    if (opening_->load() == platform::OpenState::Failed) {
      if (linkText) linkText->text = openingUrl_;
      show(linkPanel, "linkPanel", true);
    }
    opening_.reset();
  }
  if (!(input::getKeyDown("escape") || input::getButtonDown("joystick button 7"))) return;
  // A press being captured as a new binding must not also close a panel.
  if (SettingsMenu::holdsEscape()) return;
  Back();
}

// The order is the priority: an open settings screen takes the press, then the link panel, the
// quit question, the level page and the mode page. With none of them open, the quit question
// appears.
void YardworksMainMenu::Back() {
  if (settings && settings->Back()) return;
  if (linkPanel && linkPanel->activeSelf()) return CloseLink();
  if (quitConfirm && quitConfirm->activeSelf()) return CancelQuit();
  if (levelSelection && levelSelection->activeSelf()) {
    ButtonClickSound();
    levelSelection->setActive(false);
    show(modeSelection, "modeSelection", true);
    return;
  }
  if (modeSelection && modeSelection->activeSelf()) return BackButton();
  AskQuit();
}

void YardworksMainMenu::ShowNotice(const std::string& text) {
  if (noticeText) noticeText->text = text;
  show(notice, "notice", true);
  // Stops the timer of an earlier notice, which would otherwise hide this one before its
  // kNoticeSeconds are over.
  cancelInvoke("HideNotice");
  invoke("HideNotice", kNoticeSeconds);
}

void YardworksMainMenu::HideNotice() { show(notice, "notice", false); }

// Level 5 shows "Finish level 4 to unlock"; level 1 and below have no level before them and only
// click.
void YardworksMainMenu::PressLockedLevel(int number) {
  ButtonClickSound();
  if (number <= 1) return;
  ShowNotice("Finish level " + std::to_string(number - 1) + " to unlock");
}

void YardworksMainMenu::OpenSettings() {
  ButtonClickSound();
  show(settingsPanel, "settingsPanel", true);
}

void YardworksMainMenu::AskQuit() {
  ButtonClickSound();
  show(quitConfirm, "quitConfirm", true);
}

void YardworksMainMenu::CancelQuit() {
  ButtonClickSound();
  show(quitConfirm, "quitConfirm", false);
}

void YardworksMainMenu::CopyLink() {
  ButtonClickSound();
  input::setClipboardText(openingUrl_);
  ShowNotice("Link copied");
}

void YardworksMainMenu::CloseLink() {
  ButtonClickSound();
  show(linkPanel, "linkPanel", false);
}

void YardworksMainMenu::MoreGamesButton() { openStorePage(developerPageUrl, "developerPageUrl"); }
void YardworksMainMenu::RateUsButton() { openStorePage(gamePageUrl, "gamePageUrl"); }

namespace {
// The rewarded ad the offer would show, when there is one to show now.
AdmobAdsManager* readyRewardedAds() {
  AdmobAdsManager* ads = AdmobAdsManager::Instance;
  // The null test has to come first, because the last test calls through the pointer.
  if (!ads || platform::internetReachability() == Reachability::NotReachable || !ads->IsRewardedAdReady())
    return nullptr;
  return ads;
}
constexpr const char* kNoAd = "No ad available right now";
}  // namespace

void YardworksMainMenu::coinsreward() {
  if (AdmobAdsManager* ads = readyRewardedAds()) ads->ShowRewardedCoin();
  else ShowNotice(kNoAd);
}

void YardworksMainMenu::levelreward() {
  if (AdmobAdsManager* ads = readyRewardedAds()) ads->ShowRewardedlevel();
  else ShowNotice(kNoAd);
}

// The number only selects the scene and the way it loads: 1 goes through the intro, 2 loads the
// gameplay scene asynchronously, and other numbers load that same scene with the plain call. The
// level itself is not passed on from here.
void YardworksMainMenu::loadLevelScene(int number) {
  Engine& engine = Engine::current();
  if (number == 1)
    engine.loadSceneAsync(SceneIds::Intro.index);
  else if (number == 2)
    engine.loadSceneAsync(SceneIds::GamePlay.index);
  else
    engine.loadScene(SceneIds::GamePlay.index);
}

}  // namespace yw
