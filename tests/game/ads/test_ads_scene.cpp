// The "ads" sandbox driven headless: its buttons run the waterfall, the coin
// balance and the ad log follow.
#include <gtest/gtest.h>

#include <filesystem>

#include "content/ads_scene.h"
#include "content/scene_registry.h"
#include "engine/ui/button.h"
#include "engine/ui/text.h"
#include "game/core/ProgressKeys.h"
#include "tests/game/ads/ads_fixture.h"
#include "game/core/SceneIds.h"

using namespace adstest;

namespace {

// Gives every test its own sandbox scene and a data directory in the temporary folder, so that
// saved coins do not reach the real player data.
struct AdsSceneTest : AdsFixture {
  AdsSceneTest() {
    dataDir = std::filesystem::temp_directory_path() / "yw_ads_scene_test";
    std::filesystem::create_directories(dataDir);
    // Redirected before the scene loads, since the scene may read saved values as it is built.
    yw::platform::setPersistentDataPath(dataDir.string());
    content::registerScenes(engine);
    engine.loadSceneNow(yw::SceneIds::Ads);
    mgr = AdmobAdsManager::Instance;
  }
  ~AdsSceneTest() override {
    // The path is moved away before the directory it names is deleted.
    yw::platform::setPersistentDataPath("");
    std::filesystem::remove_all(dataDir);
  }
  // An ASSERT in a helper leaves only the helper, so after a missing button the calling test still
  // runs on.
  void Click(const char* caption) {
    yw::GameObject* o = yw::GameObject::find(std::string("Canvas/") + caption);
    ASSERT_TRUE(o) << caption;
    o->getComponent<yw::Button>()->onClick.invoke();
  }
  std::string TextOf(const char* path) {
    yw::GameObject* o = yw::GameObject::find(path);
    // A missing object yields a readable marker, which makes the comparison fail with the path in
    // its message.
    return o ? o->getComponent<yw::Text>()->text : "<missing " + std::string(path) + ">";
  }
  std::filesystem::path dataDir;
};

TEST_F(AdsSceneTest, ButtonsRunTheWaterfallAndTheScreenFollows) {
  ASSERT_TRUE(mgr);
  Frame();
  Settle();
  EXPECT_EQ(mgr->ADMOB_ID.ADMOB_INTERTITIAL_AD_ID_HIGH_ECPM, AdmobId::LocalTestIds().ADMOB_INTERTITIAL_AD_ID_HIGH_ECPM);
  EXPECT_TRUE(mgr->IsInterstitialAdReady());

  Click("Rewarded: +500 coins");
  Watch();
  EXPECT_EQ(yw::prefs().getInt(yw::ProgressKeys::coinsreward), 500);
  // The balance is stored by the end of Watch, but the label is compared only after another frame
  // has let the screen follow.
  Frame();
  EXPECT_EQ(TextOf("Canvas/Coins"), "Coins: 500");
  EXPECT_NE(TextOf("Canvas/AdLog/Lines").find("give reward to user after watching rAd_H_Ecpm"), std::string::npos);

  Click("Show interstitial");
  EXPECT_TRUE(net->presenting());
  Watch();
  Click("Banner panel");
  EXPECT_TRUE(mgr->SmallBanner_High_ECPM->visible());
  Click("Rectangle panel");
  EXPECT_TRUE(mgr->MediumBannerHighEcpm->visible());
  // The same button toggles: its first click opened the panel, this second one closes it and hides
  // the banner.
  Click("Banner panel");
  EXPECT_FALSE(mgr->SmallBanner_High_ECPM->visible());

  Click("Online or offline");
  Frame();
  EXPECT_EQ(TextOf("Canvas/Status"), "OFFLINE");
  // Cleared so that the empty list below speaks only of the click made while offline.
  log.clear();
  Click("Rewarded: +500 coins");
  EXPECT_TRUE(ZkLines().empty());
}

}  // namespace
