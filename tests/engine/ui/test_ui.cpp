/*
 * Tests the UI from scripted pointers through to button events, and the layout of canvases,
 * rectangles, text and labels. UiFixture joins a null renderer, input, the UI system and one
 * canvas; a test adds buttons, counts their events, plays an InputScript and steps frames. Script
 * frames count from the call to play, so the order of play and run decides what has happened at
 * each check. The final test uses a drawing fixture instead and reads pixels back.
 */
#include <gtest/gtest.h>

#include "engine/input/input_script.h"
#include "engine/input/input_system.h"
#include "engine/render/render_system.h"
#include "engine/render/screen.h"
#include "engine/scene/engine.h"
#include "engine/scene/game_object.h"
#include "engine/ui/button.h"
#include "engine/ui/canvas.h"
#include "engine/ui/gui.h"
#include "engine/ui/image.h"
#include "engine/ui/rect_transform.h"
#include "engine/ui/text.h"
#include "engine/ui/ui_system.h"
#include "tests/engine/render/render_fixture.h"

using namespace yw;

namespace {

// A 1280x720 screen (two thirds of the reference size), input and UI, no drawing.
class UiFixture : public ::testing::Test {
 protected:
  UiFixture() {
    // Nothing is drawn, but the null renderer still supplies the 1280x720 screen size that px
    // assumes.
    engine.addSubsystem(RenderSystem::createNull(1280, 720));
    in = &InputSystem::install(engine);
    UISystem::install(engine);
    canvas = GameObject::create("Canvas");
    canvas->addComponent<Canvas>();
  }

  // A button of 300x150 units at `pos` (canvas units from the centre).
  Button* button(const std::string& name, Vec2 pos, GameObject* parent = nullptr) {
    // Without a parent the button hangs directly on the canvas; the panel test passes one so that
    // it can hide the button with it.
    auto* o = GameObject::create(name, &(parent ? parent : canvas)->transform());
    auto* rt = o->addComponent<RectTransform>();
    rt->sizeDelta = {300, 150};
    rt->setAnchoredPosition(pos);
    o->addComponent<Image>();
    return o->addComponent<Button>();
  }

  struct Counts {
    int press = 0, release = 0, click = 0, held = 0;
  };
  // The listeners keep a reference to c, so the counts must live for as long as the button can
  // fire.
  static void count(Button* b, Counts& c) {
    b->onPress.addListener([&c] { ++c.press; });
    b->onRelease.addListener([&c] { ++c.release; });
    b->onClick.addListener([&c] { ++c.click; });
    b->onHeld.addListener([&c] { ++c.held; });
  }
  // Canvas units to window pixels for this screen: 2/3 px per unit, y down.
  static Vec2 px(Vec2 units) { return {640 + units.x * 2 / 3, 360 - units.y * 2 / 3}; }

  void run(int frames) { engine.run(frames, 1.0f / 60); }

  Engine engine;
  InputSystem* in = nullptr;
  GameObject* canvas = nullptr;
};

TEST_F(UiFixture, ScriptedPressAndReleaseFireOnceEachAndNotWhenNotInteractable) {
  for (bool interactable : {true, false}) {
    SCOPED_TRACE(interactable ? "interactable" : "not interactable");
    // The buttons are 300 wide and centred at -400 and 400, so they do not overlap, and the first
    // cannot catch the press meant for the second.
    Button* b = button(interactable ? "on" : "off", {interactable ? -400.f : 400.f, 0});
    b->interactable = interactable;
    Counts c;
    count(b, c);
    // 10 units above the centre, well inside the half height of 75.
    const Vec2 at = px({interactable ? -400.f : 400.f, 10});
    in->play(InputScript().pointerPress(0, 0, at).pointerRelease(3, 0));
    run(6);
    const int n = interactable ? 1 : 0;
    EXPECT_EQ(c.press, n);
    EXPECT_EQ(c.release, n);
    EXPECT_EQ(c.click, n);
    EXPECT_EQ(c.held, interactable ? 3 : 0);  // frames 0, 1, 2
    EXPECT_FALSE(b->held());
  }
}

TEST_F(UiFixture, ReleaseAwayFromTheButtonReleasesWithoutAClick) {
  Button* b = button("b", {0, 0});
  Counts c;
  count(b, c);
  // The pointer moves to about pixel (1173, 93), which is still in the window but far outside the
  // button.
  in->play(InputScript().pointerPress(0, 0, px({0, 0})).pointerMove(1, 0, px({800, 400})).pointerRelease(2, 0));
  run(4);
  EXPECT_EQ(c.press, 1);
  // The button that took the press still gets the release, wherever the pointer is by then.
  EXPECT_EQ(c.release, 1);
  EXPECT_EQ(c.click, 0);
}

TEST_F(UiFixture, TwoTouchesHoldTwoButtonsAtOnce) {
  Button* left = button("left", {-500, -300});
  Button* right = button("right", {500, -300});
  Counts l, r;
  count(left, l);
  count(right, r);
  // Pointer 1 is down in frames 0 to 2 and pointer 2 in frames 1 to 4, so they overlap in frames 1
  // and 2.
  in->play(InputScript()
               .pointerPress(0, 1, px({-500, -300}))
               .pointerPress(1, 2, px({500, -300}))
               .pointerRelease(3, 1)
               .pointerRelease(5, 2));
  run(2);
  EXPECT_TRUE(left->held());
  EXPECT_TRUE(right->held());
  // Runs frames 2 and 3; pointer 1 lifts in frame 3 while pointer 2 stays down.
  run(2);
  EXPECT_FALSE(left->held());
  EXPECT_TRUE(right->held());
  run(3);
  // The frame of the press counts as held and the frame of the release does not: frames 0 to 2
  // give 3, and 1 to 4 give 4.
  EXPECT_EQ(l.held, 3);
  EXPECT_EQ(r.held, 4);
  EXPECT_EQ(l.release + r.release, 2);
}

TEST_F(UiFixture, HiddenPanelButtonsIgnorePointersAndHidingDropsAHold) {
  auto* panel = GameObject::create("Panel", &canvas->transform());
  Button* b = button("b", {0, 0}, panel);
  Counts c;
  count(b, c);
  panel->setActive(false);
  in->play(InputScript().pointerPress(0, 0, px({0, 0})).pointerRelease(1, 0));
  run(3);
  EXPECT_EQ(c.press, 0);
  panel->setActive(true);
  in->play(InputScript().pointerPress(0, 0, px({0, 0})).pointerRelease(3, 0));
  run(2);
  EXPECT_TRUE(b->held());
  // Hidden after frames 0 and 1, before the scripted release in frame 3, so the hold has to end
  // without a release event.
  panel->setActive(false);
  run(3);
  EXPECT_FALSE(b->held());
  // The single press is from the second script; the first one met a hidden button.
  EXPECT_EQ(c.press, 1);
  EXPECT_EQ(c.release, 0);
}

TEST_F(UiFixture, PointerOverAWidgetIsConsumedForTheGame) {
  button("b", {0, 0});
  struct Reader : Component {
    std::vector<bool> consumed;
    // Reads the flag during the update, so the UI must have claimed its pointers before components
    // update.
    void onUpdate() override {
      for (const Pointer& p : input::pointers())
        if (p.down) consumed.push_back(p.consumed);
    }
  };
  auto* reader = GameObject::create("reader")->addComponent<Reader>();
  in->play(InputScript().pointerPress(0, 0, px({0, 0})).pointerRelease(1, 0).pointerPress(2, 0, px({800, 400})));
  run(3);
  // The first press lands on the button; the second, at (800, 400), meets only the bare canvas,
  // which claims nothing.
  EXPECT_EQ(reader->consumed, (std::vector<bool>{true, false}));
  EXPECT_FALSE(UISystem::current()->pointerConsumed(0));
}

TEST_F(UiFixture, ScriptedPressOnANamedTargetPressesThatButton) {
  Button* b = button("BoomUp", {300, 200});
  Counts c;
  count(b, c);
  // No position is given; the name alone must lead the press to the button.
  in->play(InputScript().targetPress(0, "BoomUp").targetRelease(2, "BoomUp"));
  run(4);
  EXPECT_EQ(c.press, 1);
  EXPECT_EQ(c.click, 1);
}

TEST_F(UiFixture, RectTransformsAnchorPivotAndScale) {
  // Top-left corner, 192x108 units: 128x72 window pixels at the window's corner.
  auto* corner = GameObject::create("corner", &canvas->transform());
  auto* rt = corner->addComponent<RectTransform>();
  // Canvas y runs upwards, so (0, 1) is the top left. With anchors and pivot all there, the
  // rectangle's own top-left corner sits at (-960, 540).
  rt->anchorMin = rt->anchorMax = rt->pivot = {0, 1};
  rt->sizeDelta = {192, 108};
  // A child stretched over its parent with a 10-unit margin, scaled by 2 about its pivot.
  auto* inner = GameObject::create("inner", &corner->transform());
  auto* irt = inner->addComponent<RectTransform>();
  irt->anchorMin = {0, 0};
  irt->anchorMax = {1, 1};
  // With stretched anchors sizeDelta is added to the parent's size: 192 - 20 = 172 by 108 - 20 =
  // 88, which leaves 10 units on each side.
  irt->sizeDelta = {-20, -20};
  inner->transform().setLocalScale({2, 2, 1});
  corner->addComponent<Image>();
  inner->addComponent<Image>();
  run(1);
  const Vec4 r = rt->canvasRect();
  EXPECT_NEAR(r.x, -960, 1e-3);
  // The rectangle is given by its lower left corner and its size, so y is the bottom edge: 540 -
  // 108 = 432.
  EXPECT_NEAR(r.y, 540 - 108, 1e-3);
  EXPECT_NEAR(r.z, 192, 1e-3);
  const Vec4 ir = irt->canvasRect();
  EXPECT_NEAR(ir.z, (192 - 20) * 2, 1e-3);
  EXPECT_NEAR(ir.w, (108 - 20) * 2, 1e-3);
  // The centre stays where the unscaled child's centre was.
  EXPECT_NEAR(ir.x + ir.z / 2, -960 + 96, 1e-3);
  Vec2 pos;
  ASSERT_TRUE(UISystem::current()->findTarget("corner", pos));
  // findTarget answers in window pixels and gives the centre: half of 128x72 is (64, 36).
  EXPECT_NEAR(pos.x, 64, 1e-3);
  EXPECT_NEAR(pos.y, 36, 1e-3);
}

TEST(CanvasScale, ReferenceUnitsFollowTheWindow) {
  Engine engine;
  auto* c = GameObject::create("c")->addComponent<Canvas>();
  struct Case {
    int w, h;
    float scale;
  };
  for (const Case& k : {Case{1920, 1080, 1}, Case{1280, 720, 2.0f / 3}, Case{3840, 2160, 2}}) {
    EXPECT_NEAR(c->scaleFactor(k.w, k.h), k.scale, 1e-5);
    // (960, 540) is the canvas's top-right corner at these 16:9 sizes. For 1280x720, x is 640 +
    // 960 * 2 / 3 = 1280, and y is 0 because window y runs down.
    const Vec2 p = c->toWindow({960, 540}, k.w, k.h);
    EXPECT_NEAR(p.x, float(k.w), 1e-3);
    EXPECT_NEAR(p.y, 0, 1e-3);
    const Vec2 back = c->fromWindow(p, k.w, k.h);
    EXPECT_NEAR(back.x, 960, 1e-3);
  }
}

TEST(GuiPass, LabelsAreRecordedWithoutARenderSystem) {
  Engine engine;
  struct Fps : Component {
    void onGui() override {
      GuiStyle s;
      // Integer arithmetic: 1440 / 20 = 72, the size checked below.
      s.fontSize = 2 * 720 / 20;
      s.color = Color::red();
      gui::label({0, 150, 1280, 2 * 720 / 100}, "16.7 ms (60 fps)", s);
    }
  };
  GameObject::create("fps")->addComponent<Fps>();
  engine.run(2, 1.0f / 60);
  const auto& rec = gui::frameRecords();
  // Two frames ran but there is one record, so the list holds a single frame's labels and does not
  // grow.
  ASSERT_EQ(rec.size(), 1u);
  EXPECT_EQ(rec[0].text, "16.7 ms (60 fps)");
  EXPECT_EQ(rec[0].style.fontSize, 72);
  EXPECT_EQ(rec[0].rect.y, 150);
}

// ---- drawn ----------------------------------------------------------------

TEST_F(RenderFixture, CanvasTextAndImageAreDrawnWhereTheirRectanglesAre) {
  UISystem::install(engine);
  camera();
  auto* canvasObj = GameObject::create("Canvas");
  canvasObj->addComponent<Canvas>();
  // A green panel on the left half, and right-aligned white text on the right half.
  auto* panel = GameObject::create("panel", &canvasObj->transform());
  auto* prt = panel->addComponent<RectTransform>();
  // Anchors from 0 to 0.5 across and 0 to 1 up, with a zero sizeDelta, cover exactly the left
  // half.
  prt->anchorMin = {0, 0};
  prt->anchorMax = {0.5f, 1};
  prt->sizeDelta = {0, 0};
  panel->addComponent<Image>()->color = Color::green();
  auto* label = GameObject::create("label", &canvasObj->transform());
  auto* lrt = label->addComponent<RectTransform>();
  lrt->anchorMin = {0.5f, 0};
  lrt->anchorMax = {1, 1};
  lrt->sizeDelta = {0, 0};
  auto* text = label->addComponent<Text>();
  text->text = "W";
  text->fontSize = 200;
  text->alignment = TextAnchor::MiddleRight;
  draw();
  EXPECT_TRUE(near(pixel(10, 10), Color::green()));
  // The bounds start inverted, so if no ink is found maxX stays at -1 and the check on it fails.
  int minX = kW, maxX = -1;
  // Looks only at the right half and at the red channel, which white text fills and the green
  // panel does not.
  for (int y = 0; y < kH; ++y)
    for (int x = kW / 2; x < kW; ++x)
      if (pixel(x, y).r > 0.5f) minX = std::min(minX, x), maxX = std::max(maxX, x);
  // Ink hugs the right edge and leaves most of the half empty.
  EXPECT_GT(maxX, kW - 6);
  EXPECT_GT(minX, kW / 2 + 20);
}

}  // namespace
