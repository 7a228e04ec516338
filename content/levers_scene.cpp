/*
 * Sets up a floor, a sun, a camera and a canvas, then places one lever panel with the default
 * layout at the origin. The canvas has to exist before the panel, which puts its buttons there.
 */
#include "content/levers_scene.h"

#include "content/ui_parts.h"
#include "content/excavator_model.h"
#include "content/lever_panel.h"
#include "engine/render/camera.h"
#include "engine/render/light.h"
#include "engine/render/mesh.h"
#include "engine/scene/game_object.h"
#include "engine/ui/canvas.h"
#include "engine/ui/rect_transform.h"

using namespace yw;

namespace content {

void buildLeversScene(Scene&) {
  GameObject* floor = GameObject::create("Floor");
  floor->transform().setLocalScale({0.6f, 1, 0.6f});
  floor->addComponent<MeshFilter>()->mesh = Mesh::plane();
  floor->addComponent<MeshRenderer>()->material = paint(Color::rgb(150, 140, 120), "Floor");

  sun({45, 35, 0});

  // From the operator's side and a little to the right, high enough to see
  // the levers above the buttons.
  GameObject* cam = GameObject::create("Main Camera");
  cam->setTag("MainCamera");
  cam->transform().setPosition({1.7f, 2.0f, -2.1f});
  // The target lies just below the console's top at 0.9. It is a fixed point, so a panel moved
  // from the origin would need a new one.
  cam->transform().lookAt({0.05f, 0.85f, 0.1f});
  cam->addComponent<Camera>()->fieldOfView = 45;

  GameObject* canvasObj = GameObject::create("Canvas");
  canvasObj->addComponent<RectTransform>();
  canvasObj->addComponent<Canvas>();
  buildLeverPanel("excavatorLevers", {0, 0, 0}, &canvasObj->transform());
}

}  // namespace content
