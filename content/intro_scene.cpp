#include "content/intro_scene.h"

#include "content/excavator_model.h"
#include "content/ui_parts.h"
#include "engine/render/camera.h"
#include "engine/scene/game_object.h"
#include "engine/ui/canvas.h"
#include "engine/ui/rect_transform.h"
#include "game/menus/Cutsene.h"
#include "packages/tween/tween.h"

using namespace yw;

namespace content {

namespace {

constexpr float kShot1 = 6, kShot2 = 3.5f;  // the sequencer's delays

// A portion of the intro: its own camera rig starting at `from`, looking at `at`.
GameObject* portion(const char* name, Vec3 from, Vec3 at, Transform*& rig) {
  GameObject* p = GameObject::create(name);
  GameObject* cam = GameObject::create("Camera", &p->transform());
  cam->transform().setPosition(from);
  cam->transform().lookAt(at);
  cam->addComponent<Camera>()->fieldOfView = 50;
  rig = &cam->transform();
  return p;
}

}  // namespace

void buildIntroScene(Scene&) {
  groundPlane(120, Color::rgb(150, 135, 100), "Dirt");
  sun({45, -30, 0});
  PartMesh site;
  site.box({0, 1.5f, 0}, {6, 3, 4});         // site office
  site.box({-9, 0.6f, 6}, {3, 1.2f, 3});     // pallets
  site.box({8, 2, 8}, {2, 4, 2});            // silo
  site.box({-3, 0.4f, 14}, {10, 0.8f, 3});   // kerb of the loading bay
  GameObject* yard = GameObject::create("Site");
  attach(yard, site, paint(Color::rgb(210, 170, 60), "SiteYellow"));

  Transform *rig1 = nullptr, *rig2 = nullptr;
  GameObject* p1 = portion("Portion1", {-20, 10, -20}, {0, 1, 4}, rig1);
  GameObject* p2 = portion("Portion2", {14, 3, -6}, {0, 1.5f, 4}, rig2);
  p1->setActive(false);
  p2->setActive(false);

  GameObject* canvasObj = GameObject::create("Canvas");
  canvasObj->addComponent<RectTransform>();
  canvasObj->addComponent<Canvas>();
  GameObject* title = uiObject("Title", &canvasObj->transform(), {0, -420}, {1400, 120});
  caption(&title->transform(), "Yardworks", 96);

  auto* seq = GameObject::create("Cutscene")->addComponent<Cutsene>();
  seq->portion1 = p1;
  seq->portion2 = p2;

  // Shot one sweeps towards the office; shot two glides along the front
  // after it, so each portion moves only while it is on screen. Tweens run
  // on scaled time, as the sequencer's delays do.
  const Vec3 end1{-8, 5, -10}, end2{4, 2.5f, -7};
  Tween::moveLocal(*rig1, end1, kShot1).onComplete([rig = rig2->gameObject().weak(), end2] {
    if (GameObject* o = rig.get()) Tween::moveLocal(o->transform(), end2, kShot2);
  });
}

}  // namespace content
