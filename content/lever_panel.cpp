/*
 * Builds the console, its levers and their on-screen buttons from one table. The console and
 * levers are put together around the origin before the root is moved into place; the manager is
 * then added and given the lever objects with their angle limits. Buttons come last because their
 * listeners call the manager, which they reach through a weak reference.
 */
#include "content/lever_panel.h"

#include "content/ui_parts.h"
#include "content/excavator_model.h"
#include "engine/render/mesh.h"
#include "engine/scene/game_object.h"
#include "engine/ui/button.h"
#include "engine/ui/image.h"
#include "engine/ui/rect_transform.h"
#include "engine/ui/text.h"
#include "game/missions/YardworksLeversManager.h"

using namespace yw;

namespace content {

namespace {

using Handler = void (YardworksLeversManager::*)();

struct LeverSpec {
  const char* object;
  Color knob;
  struct Side {
    const char* button;
    const char* caption;
    Handler press, release;
  } first, second;
};

using M = YardworksLeversManager;
// Row order matters: buildLeverPanel hands the levers to the manager by index, so swapping two
// rows would give it the wrong object for both.
const LeverSpec kLevers[5] = {
    {"Lever_Forks",
     Color::rgb(240, 200, 30),
     {"ForkUp", "Spread", &M::ForkUp, &M::ForkUpStop},
     {"ForkDown", "Squeeze", &M::ForkDown, &M::ForkDownStop}},
    {"Lever_Lift",
     Color::rgb(240, 120, 30),
     {"LiftUp", "Lift up", &M::LiftUp, &M::LiftUpStop},
     {"LiftDown", "Lift down", &M::LiftDown, &M::LiftDownStop}},
    {"Lever_Boom",
     Color::rgb(220, 50, 40),
     {"BoomUp", "Boom up", &M::BoomUp, &M::BoomUpStop},
     {"BoomDown", "Boom down", &M::BoomDown, &M::BoomDownStop}},
    {"Lever_Arm",
     Color::rgb(50, 110, 230),
     {"ArmUp", "Arm out", &M::ArmUp, &M::ArmUpStop},
     {"ArmDown", "Arm in", &M::ArmDown, &M::ArmDownStop}},
    {"Lever_Bucket",
     Color::rgb(60, 180, 70),
     {"BucketUp", "Bucket up", &M::BucketUp, &M::BucketUpStop},
     {"BucketDown", "Bucket down", &M::BucketDown, &M::BucketDownStop}},
};

// Console, in the panel's frame: x across, y up, the operator at -z.
constexpr float kSpacing = 0.36f;
// Top of the body box, which stands on y = 0. The rest is stacked from here: plate 0.90 to 0.94,
// slots 0.94 to 0.95, boots and lever pivots centred at 0.95.
constexpr float kTopY = 0.9f;
constexpr float kStick = 0.55f;

void buildConsole(GameObject* root) {
  Transform* t = &root->transform();
  PartMesh body;
  body.box({0, kTopY * 0.5f, 0.05f}, {1.95f, kTopY, 0.7f});
  body.box({0, 0.02f, 0.05f}, {2.05f, 0.04f, 0.8f});  // plinth
  attach(root, body, paint(Color::rgb(70, 74, 80), "ConsoleGrey"));

  PartMesh top, slots, boots;
  top.box({0, kTopY + 0.02f, 0.05f}, {1.85f, 0.04f, 0.6f});
  for (int i = 0; i < 5; ++i) {
    // Counted from the middle lever: i = 0 gives -0.72, i = 4 gives 0.72. buildLeverPanel repeats
    // this formula for the levers, so change both or the sticks miss their slots.
    const float x = (i - 2) * kSpacing;
    slots.box({x, kTopY + 0.045f, 0}, {0.05f, 0.01f, 0.42f});
    boots.sphere({x, kTopY + 0.05f, 0}, 0.075f);
  }
  part(t, "TopPlate", top, paint(Color::rgb(38, 40, 44), "ConsoleTop"));
  part(t, "Slots", slots, paint(Color::rgb(12, 12, 12), "Slot"));
  part(t, "Boots", boots, paint(Color::rgb(20, 20, 20), "Rubber"));
}

// Mount and lever share the pivot at the centre of the boot, so a tilt swings the stick about that
// point. Names are cut after six characters: "Lever_Forks" yields "Mount_Forks" and "Knob_Forks",
// so a table name needs a prefix of that length.
GameObject* buildLever(GameObject* root, const LeverSpec& spec, float x, float restTilt) {
  const Vec3 pivot{x, kTopY + 0.05f, 0};
  // The mount leans back so that the lever's own rest tilt stands it upright.
  GameObject* mount =
      node(&root->transform(), std::string("Mount_") + (spec.object + 6), pivot, math::euler(-restTilt, 0, 0));
  GameObject* lever = node(&mount->transform(), spec.object, pivot, {1, 0, 0, 0});
  PartMesh stick, knob;
  stick.cylinder(pivot, pivot + Vec3(0, kStick, 0), 0.018f);
  knob.sphere(pivot + Vec3(0, kStick + 0.03f, 0), 0.06f);
  part(&lever->transform(), "Stick", stick, paint(Color::rgb(190, 190, 195), "Chrome"));
  part(&lever->transform(), "Knob", knob, paint(spec.knob, std::string("Knob_") + (spec.object + 6)));
  return lever;
}

Button* panelButton(Transform* canvas, const LeverSpec::Side& side, Color tint, Vec2 pos,
                    WeakRef<YardworksLeversManager> manager) {
  GameObject* o = uiObject(side.button, canvas, pos, {300, 110});
  o->addComponent<Image>()->color = {tint.r, tint.g, tint.b, 0.9f};
  auto* b = o->addComponent<Button>();
  // Dim at rest, lit in the lever's colour while held.
  b->normalColor = Color::rgb(115, 115, 115);
  b->pressedColor = Color::white();
  // The listener holds its own copies of the weak reference and the handler pointer. Once the
  // manager is gone, a press does nothing.
  b->onPress.addListener([manager, fn = side.press] {
    if (auto* m = manager.get()) (m->*fn)();
  });
  b->onRelease.addListener([manager, fn = side.release] {
    if (auto* m = manager.get()) (m->*fn)();
  });
  GameObject* caption = uiObject("Label", &o->transform(), {0, 0}, {0, 0});
  caption->getComponent<RectTransform>()->stretchToParent();
  auto* text = caption->addComponent<Text>();
  text->text = side.caption;
  text->fontSize = 36;
  text->color = Color::white();
  text->alignment = TextAnchor::MiddleCenter;
  return b;
}

}  // namespace

LeverPanel buildLeverPanel(const std::string& name, const Vec3& position, Transform* canvas,
                           const LeverPanelLayout& layout) {
  LeverPanel out;
  out.root = GameObject::create(name);
  buildConsole(out.root);
  for (int i = 0; i < 5; ++i)
    out.levers[size_t(i)] = buildLever(out.root, kLevers[i], (i - 2) * kSpacing, layout.restTiltDeg);
  // Local rest tilt about x, set once the whole console stands at the origin.
  for (GameObject* lever : out.levers) lever->transform().setLocalEulerAngles({layout.restTiltDeg, 0, 0});
  out.root->transform().setPosition(position);

  auto* m = out.root->addComponent<YardworksLeversManager>();
  m->leverForks = out.levers[0];
  m->leverLift = out.levers[1];
  m->leverBoom = out.levers[2];
  m->leverArm = out.levers[3];
  m->leverBucket = out.levers[4];
  // Limits are local tilts, measured from the mount and not from upright: 55 and 5 degrees by
  // default, seen as 25 to either side.
  m->maxX = {layout.restTiltDeg + layout.travelDeg, 0, 0};
  m->minX = {layout.restTiltDeg - layout.travelDeg, 0, 0};
  m->speedTranslate = layout.speed;
  out.manager = m;

  // Without a canvas the console and manager are complete, and the button pointers stay null.
  if (!canvas) return out;
  for (int i = 0; i < 5; ++i) {
    // Buttons are 300 by 110, so columns 340 apart leave gaps of 40, and rows at -300 and -430
    // leave 20.
    const float x = (i - 2) * 340.0f;
    const LeverSpec& s = kLevers[i];
    out.buttons[size_t(2 * i)] = panelButton(canvas, s.first, s.knob, {x, -300}, m->weakAs(m));
    out.buttons[size_t(2 * i + 1)] = panelButton(canvas, s.second, s.knob, {x, -430}, m->weakAs(m));
  }
  return out;
}

}  // namespace content
