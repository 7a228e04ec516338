#include "content/machines_scene.h"

#include "content/tractor_model.h"
#include "content/ui_parts.h"
#include "engine/render/camera.h"
#include "engine/scene/game_object.h"

using namespace yw;

namespace content {

void buildMachinesScene(Scene&) {
  groundPlane(200, Color::rgb(120, 116, 104), "Yard");
  sun({50, -30, 0});
  GameObject* cam = GameObject::create("Main Camera");
  cam->setTag("MainCamera");
  cam->transform().setPosition({14, 9, 14});
  cam->transform().lookAt({0, 1, -3});
  cam->addComponent<Camera>()->fieldOfView = 50;

  buildTractorModel({0, 0, 0}, 0);
}

}  // namespace content
