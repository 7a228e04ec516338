// What a player meets around the levels: Esc and the pause panel, the
// settings screen and its remapping, the answers of buttons that cannot do
// what they offer, and the consent dialog's "No thanks".
#include <gtest/gtest.h>

#include "tests/headless_game.h"

#include <string>

#include "app/level_keys.h"
#include "autopilot/level_id.h"
#include "content/scene_registry.h"

#include "engine/core/log.h"
#include "engine/core/settings_store.h"
#include "engine/input/input.h"
#include "engine/input/input_script.h"
#include "engine/render/render_system.h"
#include "engine/scene/engine.h"
#include "engine/scene/game_object.h"
#include "engine/ui/text.h"
#include "game/machines/Excavator.h"
#include "game/machines/ExcavatorController.h"
#include "game/menus/InGameUIManager.h"
#include "game/core/ProgressKeys.h"
#include "game/menus/Settings.h"
#include "game/menus/SettingsMenu.h"
#include "game/menus/YardworksMainMenu.h"
#include "game/startup/AdsConsentFirstController.h"
#include "packages/ads_sdk/local_ad_network.h"
#include "packages/ads_sdk/mobile_ads.h"
#include "tests/temp_dir.h"
#include "game/core/SceneIds.h"

using namespace yw;

namespace {

struct PlayerPolish : ::testing::Test {
  HeadlessGame game;
  PlayerPolish() {
    setPrefs(SettingsStore::inMemory());
    Settings::apply(Settings::defaults(), false);
    content::registerScenes(game.engine);
  }
  ~PlayerPolish() override {
    Settings::apply(Settings::defaults(), false);
    ads::MobileAds::setNonPersonalizedAds(false);
    setPrefs(SettingsStore::inMemory());
  }
  void play(const std::string& text) {
    std::string error;
    auto script = InputScript::parse(text, error);
    ASSERT_TRUE(script) << error;
    game.input.play(*script);
  }
  void run(int frames) { game.engine.run(frames, 0.02f); }
  static bool shown(const char* name) {
    GameObject* o = GameObject::find(name);
    return o && o->activeInHierarchy();
  }
  static std::string text(const char* name) {
    GameObject* o = GameObject::find(name);
    Text* t = o ? o->getComponent<Text>() : nullptr;
    return t ? t->text : "(none)";
  }
};

TEST_F(PlayerPolish, EscapeTogglesThePauseAndTheSettingsOpenedFromIt) {
  game.engine.loadSceneNow(yw::SceneIds::InGame);
  run(2);
  play("0 key hold 1 escape\n");
  run(3);
  EXPECT_TRUE(shown("PausePanel"));
  EXPECT_EQ(time::timeScale(), 0);
  play("0 ui click PauseSettingsButton\n+5 key hold 1 escape\n");
  run(3);
  EXPECT_TRUE(shown("SettingsPanel"));
  run(6);  // the first Esc closes the settings, the pause stays
  EXPECT_FALSE(shown("SettingsPanel"));
  EXPECT_TRUE(shown("PausePanel"));
  play("0 key hold 1 escape\n");
  run(3);
  EXPECT_FALSE(shown("PausePanel"));
  EXPECT_EQ(time::timeScale(), 1);
}

// Excavator levels keep the pause button up while their briefing shows; Esc
// still waits for the briefing to close.
TEST_F(PlayerPolish, EscapeWaitsForTheBriefingOfAnExcavatorLevel) {
  app::writeLevelKeys(*autopilot::LevelId::parse("A1"), false);
  game.engine.loadSceneNow(yw::SceneIds::GamePlay.name);
  run(60);
  ASSERT_TRUE(shown("Chatting"));
  ASSERT_TRUE(shown("PauseButton"));
  play("0 key hold 1 escape\n");
  run(3);
  EXPECT_FALSE(shown("PausePanel"));
  EXPECT_EQ(time::timeScale(), 1);

  run(200);  // the continue button shows once the line is typed
  play("0 ui click ContinueButton\n+3 key hold 1 escape\n");
  run(6);
  EXPECT_FALSE(shown("Chatting"));
  EXPECT_TRUE(shown("PausePanel"));
  play("0 key hold 1 escape\n");
  run(3);
  EXPECT_FALSE(shown("PausePanel"));
}

TEST_F(PlayerPolish, MenuEscapeGoesBackAPanelThenAsksBeforeQuitting) {
  game.engine.loadSceneNow(yw::SceneIds::Menu.name);
  play("2 ui click Play\n+3 key hold 1 escape\n+3 key hold 1 escape\n");
  run(5);
  EXPECT_TRUE(shown("ModeSelection"));
  run(3);
  EXPECT_TRUE(shown("MainMenu"));
  EXPECT_FALSE(shown("QuitConfirm"));
  run(3);
  EXPECT_TRUE(shown("QuitConfirm"));
  EXPECT_FALSE(platform::quitRequested());
}

TEST_F(PlayerPolish, ButtonsThatCannotActSayWhy) {
  prefs().setInt(ProgressKeys::CurrentLevel, 2);
  prefs().setInt(ProgressKeys::LevelsUnlocked, 2);
  game.engine.loadSceneNow(yw::SceneIds::Menu.name);
  // No ad manager in this run: the offer has nothing to show.
  play("2 ui click CoinsAd\n");
  run(4);
  EXPECT_TRUE(shown("Notice"));
  EXPECT_EQ(text("NoticeText"), "No ad available right now");
  run(110);  // 2 s later it is gone
  EXPECT_FALSE(shown("Notice"));

  play("0 ui click Play\n+3 ui click ConstructionMode\n+3 ui click Level4\n");
  run(10);
  EXPECT_EQ(text("NoticeText"), "Finish level 3 to unlock");
  EXPECT_EQ(game.engine.activeScene().name(), yw::SceneIds::Menu.name);

  // The unreachable store page: its address with a Copy button.
  platform::setOpenURLHandler([](const std::string&) {}, true);
  play("0 key hold 1 escape\n+3 key hold 1 escape\n+3 ui click RateUs\n+3 ui click LinkCopy\n");
  run(12);
  platform::setOpenURLHandler(nullptr);
  EXPECT_TRUE(shown("LinkPanel"));
  EXPECT_EQ(text("LinkAddress"), "https://store.example/app/yardworks");
  EXPECT_EQ(input::clipboardText(), "https://store.example/app/yardworks");
}

TEST_F(PlayerPolish, ARemapConflictIsShownAndSwappedNotOverwritten) {
  game.engine.loadSceneNow(yw::SceneIds::Menu.name);
  play("2 ui click Settings\n+2 ui click SettingsControls\n+2 ui click SettingsKeyboom_up\n+2 key hold 1 t\n");
  run(12);
  auto* menu = GameObject::find("SettingsPanel")->getComponent<SettingsMenu>();
  const int boomUp = 16, armOut = 15;  // positions in the action table
  ASSERT_STREQ(Settings::keyActions()[boomUp].id, "boom_up");
  ASSERT_STREQ(Settings::keyActions()[armOut].id, "arm_out");
  EXPECT_TRUE(shown("ConflictRow"));
  EXPECT_EQ(text("Prompt"), "T is already used by Arm out. Swap the two keys?");
  EXPECT_EQ(menu->values().keys[boomUp], input::keyCode("k"));  // nothing changed yet

  play("0 ui click SettingsSwap\n");
  run(3);
  EXPECT_EQ(menu->values().keys[boomUp], input::keyCode("t"));
  EXPECT_EQ(menu->values().keys[armOut], input::keyCode("k"));
  EXPECT_EQ(prefs().getString("settings.key.boom_up"), "t");
  // The machines read the action's own key name and get the new key.
  play("0 key down t\n");
  run(2);
  EXPECT_TRUE(input::getKey("k"));
  EXPECT_FALSE(input::getKey("t"));
}

// The settings screen names each excavator key by what it does: held from the
// rest pose, its default key moves the joint as the lever of that name does.
TEST_F(PlayerPolish, ExcavatorKeysDoWhatTheirNamesSay) {
  struct Case {
    const char* action;
    float (Excavator::*angle)() const;
  };
  const Case cases[] = {{"boom_up", &Excavator::boomAngle},
                        {"arm_out", &Excavator::armAngle},
                        {"bucket_curl", &Excavator::bucketAngle},
                        {"swing_right", &Excavator::swingAngle}};
  for (const Case& c : cases) {
    game.engine.loadSceneNow(yw::SceneIds::Yard);
    run(2);
    const char* key = nullptr;
    for (const Settings::Action& a : Settings::keyActions())
      if (std::string(a.id) == c.action) key = a.defaultKey;
    ASSERT_NE(key, nullptr) << c.action;
    play(std::string("0 key hold 50 ") + key + "\n");
    run(52);
    EXPECT_GT((ExcavatorController::excavat_Instance->excavator.get()->*c.angle)(), 10.f) << c.action << " on " << key;
  }
}

TEST_F(PlayerPolish, SettingsSurviveARestartAndBadStoredValuesFallBack) {
  test::TempDir dir;
  {
    auto store = SettingsStore::openFile(dir.str());
    Settings::Values v = Settings::defaults();
    v.masterVolume = 40;
    v.resolution = {1600, 900};
    v.leverPattern = Settings::LeverPattern::SwingBoomLeft;
    Settings::swapKey(v, 16, input::keyCode("t"));
    Settings::save(v, *store);
  }
  auto store = SettingsStore::openFile(dir.str());
  const Settings::Values back = Settings::load(*store);
  EXPECT_EQ(back.masterVolume, 40);
  EXPECT_EQ(back.resolution, (Settings::Resolution{1600, 900}));
  EXPECT_EQ(back.leverPattern, Settings::LeverPattern::SwingBoomLeft);
  EXPECT_EQ(back.keys[16], input::keyCode("t"));
  EXPECT_EQ(back.keys[15], input::keyCode("k"));
  for (const char* progress : {ProgressKeys::CurrentLevel, ProgressKeys::coinsreward, ProgressKeys::ConsentAd})
    EXPECT_FALSE(store->hasKey(progress)) << progress;
  // With nothing stored, the screen shows the quality the renderer draws with.
  auto fresh = SettingsStore::inMemory();
  EXPECT_EQ(Settings::load(*fresh).highQuality, RenderSettings::load(*fresh).quality == RenderQuality::High);

  // Two actions stored on one key, a volume out of range: defaults, with a line each.
  LogCapture log;
  store->setString("settings.key.arm_out", "t");
  store->setInt(Settings::kMasterVolume, 400);
  const Settings::Values bad = Settings::load(*store);
  EXPECT_EQ(bad.masterVolume, 100);
  EXPECT_NE(bad.keys[16], bad.keys[15]);
  EXPECT_EQ(log.lines().size(), 2u);
}

TEST_F(PlayerPolish, NoThanksIsStoredAndAdsGoNonPersonalised) {
  game.engine.loadSceneNow(yw::SceneIds::Startup.name);
  play("2 ui click NoThanksButton\n");
  run(4);
  EXPECT_EQ(prefs().getInt(AdsConsentFirstController::kConsentDeclinedKey), 1);
  EXPECT_EQ(prefs().getInt(ProgressKeys::ConsentAd), 0);  // still "not agreed"
  EXPECT_TRUE(ads::MobileAds::nonPersonalizedAds());
  run(300);
  EXPECT_EQ(game.engine.activeScene().name(), yw::SceneIds::Menu.name);
  // Every request of the run asked for non-personalised ads.
  for (const ads::RequestRecord& r : ads::LocalAdNetwork::get().requests()) EXPECT_TRUE(r.nonPersonalized) << r.unitId;

  // Next start: straight on, no dialog.
  game.engine.loadSceneNow(yw::SceneIds::Startup.name);
  run(2);
  EXPECT_FALSE(shown("consentad_untickpanel"));
}

TEST(ConsentPageText, DropsTagsAndTheHeadKeepsParagraphs) {
  EXPECT_EQ(AdsConsentFirstController::pageText(
                "<html><head><title>T</title></head><body><h1>Policy</h1>\n<p>One  two.</p><p>Three</p></body>"),
            "Policy\n\nOne two.\n\nThree");
}

}  // namespace
