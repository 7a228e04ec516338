/*
 * Follows the render settings from text through storage to the picture. The text tests parse
 * quality and scale, save them to an in-memory store, load them back and hand them to a null
 * renderer. The fixture tests then apply settings to a real renderer and check pixels: the overlay
 * must not shrink with the 3D view, and shadows must darken the floor on both qualities.
 */
#include <gtest/gtest.h>

#include "engine/core/settings_store.h"
#include "engine/render/light.h"
#include "tests/engine/render/render_fixture.h"

using namespace yw;

namespace {

TEST(RenderSettingsText, QualityAndScaleParseOrNameWhatWasWrong) {
  struct Case {
    const char* text;
    bool ok;
    bool automatic;
    float scale;
  };
  // The accepted numbers reach from 0.5 to 1. "0.7x" has a valid start but trailing text, and
  // "nan" compares false with any bound, so a plain test for too small or too large would let it
  // through.
  const Case scales[] = {{"auto", true, true, 1}, {"0.5", true, false, 0.5f}, {"1", true, false, 1},
                         {"0.75", true, false, 0.75f}, {"0.4", false, false, 0}, {"1.5", false, false, 0},
                         {"", false, false, 0}, {"0.7x", false, false, 0}, {"nan", false, false, 0}};
  for (const Case& c : scales) {
    RenderSettings s;
    std::string error;
    EXPECT_EQ(RenderSettings::parseScale(c.text, s, &error), c.ok) << c.text;
    if (c.ok) {
      EXPECT_EQ(s.autoScale, c.automatic) << c.text;
      EXPECT_FLOAT_EQ(s.renderScale, c.scale) << c.text;
    } else {
      // The rejected text must appear in quotes, so that even an empty value is visible in the
      // message, as ''.
      EXPECT_NE(error.find(std::string("'") + c.text + "'"), std::string::npos) << error;
    }
  }
  RenderQuality q = RenderQuality::High;
  // Starting from High makes the successful parse visible; the error argument may be left out.
  EXPECT_TRUE(RenderSettings::parseQuality("low", q));
  EXPECT_EQ(q, RenderQuality::Low);
  std::string error;
  EXPECT_FALSE(RenderSettings::parseQuality("ultra", q, &error));
  EXPECT_NE(error.find("'ultra'"), std::string::npos);
}

TEST(RenderSettingsText, StoredUnderItsOwnKeysAndBadValuesKeepTheDefault) {
  auto store = SettingsStore::inMemory();
  RenderSettings s;
  s.quality = RenderQuality::High;
  s.autoScale = true;
  s.save(*store);
  RenderSettings back = RenderSettings::load(*store);
  EXPECT_EQ(back.quality, RenderQuality::High);
  EXPECT_TRUE(back.autoScale);
  // Overwrites the keys that save() used with values the parsers do not accept: an unknown quality
  // and a scale above 1.
  store->setString(RenderSettings::kQualityKey, "medium");
  store->setString(RenderSettings::kScaleKey, "2");
  back = RenderSettings::load(*store);
  // Each bad value falls back to the default of a fresh RenderSettings, not to the High and
  // automatic stored before.
  EXPECT_EQ(back.quality, RenderSettings{}.quality);
  EXPECT_FALSE(back.autoScale);
  EXPECT_FLOAT_EQ(back.scale(), RenderSettings{}.scale());
}

// Unless a scale is chosen, each quality draws at its own; a chosen one (or
// the automatic) wins on both.
TEST(RenderSettingsText, EachQualityHasItsOwnScaleUnlessOneIsChosen) {
  struct Case {
    RenderQuality quality;
    const char* chosen;  // null: none
    float scale;
  };
  // High with "1" must give 1 and not kHighScale, so a chosen scale has to stay distinguishable
  // from none even after saving. The automatic scale starts out at 1.
  const Case cases[] = {{RenderQuality::Low, nullptr, 1}, {RenderQuality::High, nullptr, RenderSettings::kHighScale},
                        {RenderQuality::High, "1", 1},    {RenderQuality::Low, "0.6", 0.6f},
                        {RenderQuality::High, "auto", 1}};
  for (const Case& c : cases) {
    // A new store for each case, so that a scale saved by one case is not loaded by the next.
    auto store = SettingsStore::inMemory();
    RenderSettings s;
    s.quality = c.quality;
    if (c.chosen) {
      ASSERT_TRUE(RenderSettings::parseScale(c.chosen, s));
    }
    s.save(*store);
    const RenderSettings back = RenderSettings::load(*store);
    EXPECT_FLOAT_EQ(back.scale(), c.scale) << back.qualityText() << " " << (c.chosen ? c.chosen : "none");
    // The renderer must come to the same scale as the settings, even without a context.
    auto rs = RenderSystem::createNull();
    rs->setSettings(back);
    EXPECT_FLOAT_EQ(rs->currentRenderScale(), c.scale) << back.qualityText() << " " << (c.chosen ? c.chosen : "none");
  }
}

// The overlay stays at the window's resolution whatever the 3D view's scale:
// a one-pixel overlay line is exactly one pixel wide and sharp.
TEST_F(RenderFixture, OverlayStaysSharpAtHalfRenderScaleOnBothQualities) {
  for (RenderQuality q : {RenderQuality::Low, RenderQuality::High}) {
    RenderSettings s;
    s.quality = q;
    s.renderScale = 0.5f;
    rs->setSettings(s);
    camera({0, 0, -3}, Color::blue());
    OverlayQuad line;
    // Covers only column 41. At half scale, window columns 40 and 41 share one pixel of the 3D
    // view, so a line drawn at that resolution would spill into column 40 or lose strength.
    line.rect = {41, 0, 1, float(kH)};
    line.color = Color::white();
    rs->addOverlayQuad(OverlayLayer::Canvas, line);
    draw();
    EXPECT_TRUE(near(pixel(41, 20), Color::white())) << str(pixel(41, 20));
    EXPECT_TRUE(near(pixel(40, 20), Color::blue())) << str(pixel(40, 20));
    EXPECT_TRUE(near(pixel(42, 20), Color::blue())) << str(pixel(42, 20));
    EXPECT_FLOAT_EQ(rs->currentRenderScale(), 0.5f);
  }
}

class RenderQualityFixture : public RenderFixture, public ::testing::WithParamInterface<RenderQuality> {};

// Adds up the red byte of each four-byte pixel. The floor and the box are white, so red alone
// serves as a measure of brightness.
long redSum(const std::vector<unsigned char>& rgba) {
  long sum = 0;
  for (size_t i = 0; i < rgba.size(); i += 4) sum += rgba[i];
  return sum;
}

// A load carried a metre over a lit floor darkens the floor (the sun's map on
// high, the contact shadow on low), also where the floor is not at height 0;
// the same frame twice is the same picture.
TEST_P(RenderQualityFixture, BoxShadowsTheFloorAndTheFrameRepeats) {
  RenderSettings s;
  s.quality = GetParam();
  rs->setSettings(s);
  Camera* cam = camera({0, 7, -7});
  cam->gameObject().setTag("MainCamera");
  auto* sun = GameObject::create("Sun");
  sun->addComponent<Light>();
  // The sun shines down and towards +x, so the shadow mapped from it falls beside the box instead
  // of straight under it.
  sun->transform().setRotation(math::lookRotation(glm::normalize(Vec3(1, -1.2f, 0))));
  auto* floor = primitive(Mesh::plane(), {0, 0, 0}, std::make_shared<Material>(Color::white()));
  auto* box = primitive(Mesh::cube(), {0, 1.75f, 0}, std::make_shared<Material>(Color::white()));
  box->transform().setLocalScale({1.5f, 1.5f, 1.5f});
  // Floor, box and camera move up together, so the view is the same at both heights and one
  // threshold fits. The box is 1.5 high with its centre at 1.75, which leaves 1 between it and the
  // floor.
  for (float ground : {0.0f, 44.0f}) {
    SCOPED_TRACE("floor at " + std::to_string(ground));
    floor->transform().setPosition({0, ground, 0});
    box->transform().setPosition({0, ground + 1.75f, 0});
    cam->transform().setPosition({0, ground + 7, -7});
    cam->transform().lookAt({0, ground, 0});
    // The box stays in view for both pictures and only its shadow is switched, so the difference
    // in brightness is the shadow alone.
    box->getComponent<MeshRenderer>()->castShadows = false;
    draw();
    const long unshadowed = redSum(rs->capturedRgba());
    box->getComponent<MeshRenderer>()->castShadows = true;
    draw();
    // Kept as a copy, because the next draw replaces the captured picture.
    const auto shadowed = rs->capturedRgba();
    // The difference is summed over the whole picture: 100 pixels each darker by 21 steps of 255
    // would give 2100 and pass.
    EXPECT_GT(unshadowed - redSum(shadowed), 2000);
    draw();
    // Compares every byte, so any variation from frame to frame, such as a shadow that shifts by
    // itself, fails.
    EXPECT_EQ(shadowed, rs->capturedRgba());
  }
}
INSTANTIATE_TEST_SUITE_P(Quality, RenderQualityFixture, ::testing::Values(RenderQuality::High, RenderQuality::Low));

}  // namespace
