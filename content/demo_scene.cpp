/*
 * Builds a small showcase: camera and light first, then coloured primitives on a tiled ground,
 * then a canvas with a title and a button. The objects go in through GameObject::create, and the
 * Scene argument is not used. Two helpers do the repeated work, one for meshes and one for UI
 * rectangles, and both return a pointer so that the caller can adjust the object further. The cube
 * and the button are linked at the end through the cube's material, which the click listener
 * shares.
 */
#include "content/demo_scene.h"

#include <memory>

#include "engine/render/camera.h"
#include "engine/render/light.h"
#include "engine/render/material.h"
#include "engine/render/mesh.h"
#include "engine/render/texture.h"
#include "engine/scene/game_object.h"
#include "engine/scene/scene.h"
#include "engine/ui/button.h"
#include "engine/ui/canvas.h"
#include "engine/ui/image.h"
#include "engine/ui/rect_transform.h"
#include "engine/ui/text.h"

namespace content {
namespace {

using namespace yw;

// Each call makes its own Material, so recolouring one object leaves the others as they are.
GameObject* primitive(const char* name, std::shared_ptr<const Mesh> mesh, Vec3 pos, Color color) {
  auto* o = GameObject::create(name);
  o->transform().setPosition(pos);
  o->addComponent<MeshFilter>()->mesh = std::move(mesh);
  o->addComponent<MeshRenderer>()->material = std::make_shared<Material>(color);
  return o;
}

// Two shades of trodden grass in 1 m squares, so the ground shows distance.
std::shared_ptr<Texture> groundTexture() {
  auto t = std::make_shared<Texture>(2, 2);
  // Point filtering keeps the border between the texels sharp; blending would wash the squares
  // into one tone.
  t->filterMode = FilterMode::Point;
  const Color a = Color::rgb(104, 128, 70), b = Color::rgb(92, 114, 62);
  t->setPixel(0, 0, a);
  t->setPixel(1, 1, a);
  t->setPixel(1, 0, b);
  t->setPixel(0, 1, b);
  return t;
}

RectTransform* uiObject(const char* name, Transform& parent, Vec2 anchor, Vec2 pos, Vec2 size) {
  auto* o = GameObject::create(name, &parent);
  auto* rt = o->addComponent<RectTransform>();
  // Both anchors are the same point, so the rectangle keeps a fixed size instead of stretching
  // with its parent.
  rt->anchorMin = rt->anchorMax = anchor;
  rt->sizeDelta = size;
  rt->setAnchoredPosition(pos);
  return rt;
}

}  // namespace

void buildDemoScene(Scene&) {
  auto* cam = GameObject::create("Main Camera");
  cam->setTag("MainCamera");
  cam->transform().setPosition({-2, 4.5f, -9});
  cam->transform().lookAt({0.5f, 0.6f, 1});
  cam->addComponent<Camera>();

  auto* sun = GameObject::create("Directional Light");
  sun->transform().setRotation(math::euler(50, -30, 0));
  sun->addComponent<Light>();

  auto* ground = primitive("Ground", Mesh::plane(), {0, 0, 0}, Color::white());
  ground->transform().setLocalScale({30, 1, 30});
  Material& gm = ground->getComponent<MeshRenderer>()->ownMaterial();
  gm.mainTexture = groundTexture();
  // 150 repeats of a two-texel tile make 300 squares along a side, so the ground's scale of 30 and
  // this number must change together to keep the size of a square.
  gm.mainTextureScale = {150, 150};

  auto* cube = primitive("Cube", Mesh::cube(), {-2.5f, 0.5f, 0}, Color::rgb(200, 40, 30));
  cube->transform().setRotation(math::euler(0, 30, 0));
  primitive("Sphere", Mesh::sphere(), {0, 0.75f, 1.5f}, Color::rgb(40, 90, 210))->transform().setLocalScale(Vec3(1.5f));
  primitive("Cylinder", Mesh::cylinder(), {2.5f, 1, 0}, Color::rgb(240, 190, 30));
  primitive("Capsule", Mesh::capsule(), {0.8f, 1, -2}, Color::rgb(170, 170, 175));
  // A shape rests on the ground when its centre is at half its height: this slab is 0.5 high and
  // sits at y = 0.25. A change of vertical scale needs a matching y.
  auto* slab = primitive("Slab", Mesh::cube(), {4.5f, 0.25f, 3}, Color::rgb(150, 110, 80));
  slab->transform().setLocalScale({2, 0.5f, 3});

  auto* canvasObj = GameObject::create("Canvas");
  canvasObj->addComponent<Canvas>();
  auto* title = uiObject("Title", canvasObj->transform(), {0, 1}, {320, -60}, {600, 80});
  auto* titleText = title->gameObject().addComponent<Text>();
  titleText->text = "Yardworks demo";
  titleText->fontSize = 48;
  titleText->alignment = TextAnchor::MiddleLeft;

  auto* buttonRt = uiObject("ColourButton", canvasObj->transform(), {0.5f, 0}, {0, 110}, {420, 110});
  buttonRt->gameObject().addComponent<Image>()->color = Color::rgb(30, 30, 40, 210);
  auto* button = buttonRt->gameObject().addComponent<Button>();
  auto* label = uiObject("Label", buttonRt->transform(), {0.5f, 0.5f}, {0, 0}, {420, 110});
  auto* labelText = label->gameObject().addComponent<Text>();
  labelText->text = "Change colour";
  labelText->fontSize = 40;
  labelText->alignment = TextAnchor::MiddleCenter;

  auto cubeMat = cube->getComponent<MeshRenderer>()->material;
  // The listener holds a shared pointer, so the material outlives any change to the cube. Clicks
  // recolour this material only; giving the renderer another one would cut the link.
  button->onClick.addListener([cubeMat, n = 0]() mutable {
    static const Color colours[] = {Color::rgb(200, 40, 30), Color::rgb(40, 160, 60), Color::rgb(230, 120, 20)};
    // The increment comes first: n starts at 0, the colour the cube is built with, so the first
    // click gives index 1, the next 2, and the third returns to 0.
    cubeMat->setColor(colours[++n % 3]);
  });
}

}  // namespace content
