/*
 * Sets the vehicles out in a row along x at heading 0, then changes the state of some of them for
 * display. The names looked up here have to match those the model builders give, since the results
 * are used directly.
 */
#include "content/machines_scene.h"

#include "content/flatbed_truck_model.h"
#include "content/forklift_model.h"
#include "content/low_loader_model.h"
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
  cam->transform().setPosition({22, 12, 10});
  cam->transform().lookAt({0, 0, -6});
  cam->addComponent<Camera>()->fieldOfView = 50;

  buildTractorModel({-7, 0, 0}, 0);
  GameObject* flatbed = buildFlatbedTruckModel({0, 0, 0}, 0);
  setFlatbedLid(flatbed, FlatbedLayout::rampLowered);
  flatbed->transform().find("RailingRight")->gameObject().setActive(false);
  GameObject* loader = buildLowLoaderModel({9, 0, 0}, 0);
  loader->transform().find("excavatorDuplicate")->gameObject().setActive(true);
  // Stands 3 units beyond the ramp's full length, which clears the lowered ramp, as its level
  // reach is shorter.
  buildForkliftModel({0, 0, FlatbedLayout::bedRear - FlatbedLayout::rampLength - 3}, 0);
}

}  // namespace content
