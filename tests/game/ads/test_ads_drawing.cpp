// The client view in a headless GL window: banners where the SDK placed them,
// the full-screen house ad with its close button once it may be closed.
// YW_ADS_SHOTS=<prefix> also writes the frames as PNG files.
#include <gtest/gtest.h>

#include <cstdlib>

#include "engine/render/camera.h"
#include "engine/render/render_system.h"
#include "engine/ui/button.h"
#include "engine/ui/ui_system.h"
#include "content/scene_registry.h"
#include "packages/ads_sdk/ads_client_view.h"
#include "tests/game/ads/ads_fixture.h"
#include "game/core/SceneIds.h"

using namespace adstest;

namespace {

// The pixel probes below are written relative to this size, with y counted downwards from the top
// edge.
constexpr int kW = 1280, kH = 720;

struct AdsDrawingTest : AdsFixture {
  yw::RenderSystem* rs = nullptr;
  // Static, because its result is passed to the base class constructor, before this object's own
  // members exist.
  static yw::ads::NetworkConfig Windowed() {
    auto c = Deterministic();
    // The house ad has to stay on screen long enough to be captured both without and with its
    // close button.
    c.autoClose = false;
    return c;
  }
  AdsDrawingTest() : AdsFixture(Windowed()) {
    yw::RenderOptions o;
    o.width = kW;
    o.height = kH;
    std::string error;
    auto r = yw::RenderSystem::create(o, &error);
    // A constructor cannot use ASSERT, so a missing GL context leaves rs null and each test checks
    // it first.
    if (!r) return;
    // Ownership moves to the engine; rs is only a borrowed pointer for captures.
    rs = static_cast<yw::RenderSystem*>(engine.addSubsystem(std::move(r)));
    engine.build([] {
      auto* cam = yw::GameObject::create("Camera")->addComponent<yw::Camera>();
      cam->clearFlags = yw::CameraClear::SolidColor;
      // Black serves as the reference colour for places where no ad is drawn.
      cam->backgroundColor = yw::Color::black();
    });
  }
  void Draw(const char* shot) {
    // Capture and screenshot are requested before the frame they should record. The frame is
    // short, 0.02 s, so drawing hardly advances the close button's timer.
    rs->requestCapture();
    if (const char* prefix = std::getenv("YW_ADS_SHOTS")) rs->requestScreenshot(std::string(prefix) + shot + ".png");
    Frame(0.02f);
    ASSERT_TRUE(rs->hasCapture());
  }
  // Each colour channel may differ by less than 0.02 to allow for rounding; alpha is not compared.
  bool Near(int x, int y, yw::Color c) const {
    const yw::Color p = rs->capturedPixel(x, y);
    return std::abs(p.r - c.r) < 0.02f && std::abs(p.g - c.g) < 0.02f && std::abs(p.b - c.b) < 0.02f;
  }
};

TEST_F(AdsDrawingTest, BannersAndTheHouseAdAreDrawnWhereTheSdkPutsThem) {
  ASSERT_TRUE(rs) << "no headless GL context";
  StartUp();
  Settle();
  ASSERT_TRUE(yw::GameObject::findObjectOfType<yw::ads::AdsClientView>());
  mgr->ShowMediumBanner(yw::ads::AdPosition::BottomLeft);
  Draw("banners");
  const yw::Color filled = yw::Color::rgb(250, 190, 30);
  EXPECT_TRUE(Near(kW - 5, 5, filled)) << "smart banner across the top";
  EXPECT_TRUE(Near(5, kH - 5, filled)) << "medium rectangle at the bottom-left";
  // The bottom-right corner stays black, which shows that the banner colour above is not simply
  // covering the whole window.
  EXPECT_TRUE(Near(kW - 5, kH - 5, yw::Color::black()));

  mgr->ShowInterstitial();
  Settle();
  Draw("house_ad");
  const yw::Color backdrop = yw::Color::rgb(12, 20, 36);
  // The same pixel held the rectangle's colour in the previous capture.
  EXPECT_TRUE(Near(5, kH - 5, backdrop)) << "the house ad covers the banners";
  float x, y, w, h;
  yw::ads::AdsClientView::closeButtonRect(kW, kH, x, y, w, h);
  // Three pixels in from the corner lies inside the button, where the backdrop still shows
  // through.
  EXPECT_TRUE(Near(int(x + 3), int(y + 3), backdrop)) << "no close button before 3 s";
  // 15 frames of 0.2 s make 3 s, which together with the time already shown passes the limit.
  for (int i = 0; i < 15; ++i) Frame(0.2f);
  ASSERT_TRUE(net->presenting());  // not closed by itself: this run closes by the button
  Draw("house_ad_closable");
  EXPECT_TRUE(Near(int(x + 3), int(y + 3), yw::Color::rgb(230, 60, 40)));
}

TEST_F(AdsDrawingTest, SandboxWithBothBannerPanelsOpen) {
  ASSERT_TRUE(rs) << "no headless GL context";
  yw::UISystem::install(engine);
  // The scene has to be registered before it can be loaded by its id, and the manager is then the
  // one the scene brought along, not one made by StartUp.
  content::registerScenes(engine);
  engine.loadSceneNow(yw::SceneIds::Ads);
  mgr = AdmobAdsManager::Instance;
  Frame();
  Settle();
  // The click handlers are invoked directly, so no pointer input or hit testing is involved.
  for (const char* panel : {"Canvas/Banner panel", "Canvas/Rectangle panel"})
    yw::GameObject::find(panel)->getComponent<yw::Button>()->onClick.invoke();
  ASSERT_TRUE(mgr->SmallBanner_High_ECPM->visible() && mgr->MediumBannerHighEcpm->visible());
  Draw("sandbox_banners");
  const yw::Color filled = yw::Color::rgb(250, 190, 30);
  EXPECT_TRUE(Near(kW / 2, 2, filled));
  EXPECT_TRUE(Near(2, kH - 2, filled));
}

}  // namespace
