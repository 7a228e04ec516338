/*
 * Builds a fenced yard from a table and gives the camera a set of fixed poses to look at it from.
 * buildSiteScene makes the ground and light first, then turns each table row into a prop through
 * buildSiteProp, adds the two machines and ends with the camera object. SiteViews sits on that
 * camera object and moves it. The poses are world coordinates chosen to suit the table, so moving
 * a prop can leave a view looking at empty ground.
 */
#include "content/site_scene.h"

#include <iterator>
#include <string>

#include "content/dump_truck_model.h"
#include "content/excavator_model.h"
#include "content/site_props.h"
#include "content/ui_parts.h"
#include "engine/core/log.h"
#include "engine/input/input.h"
#include "engine/render/camera.h"
#include "engine/scene/game_object.h"

using namespace yw;

namespace content {

namespace {

// Both are world points: the camera stands at `from` and is turned to face `at`, so no angles are
// stored.
struct View {
  Vec3 from, at;
};
// High over the yard; a chase camera's height on the road heading for the
// gate; inside the yard toward the heaps; toward the containers and the
// frame; from the gate toward the offices; the stored materials; the
// concrete barriers.
const View kViews[] = {
    {{34, 30, -44}, {0, 0, 4}},
    {{1.75f, 3.6f, -40}, {1.75f, 1.6f, -30}},
    {{1.5f, 3.2f, 6}, {-14, 1.2f, 1}},
    {{-2, 3.4f, -14}, {12, 2.5f, 4}},
    {{2.5f, 2.6f, -25}, {13, 1.4f, -12}},
    {{-3, 2.2f, -3}, {-10, 0.5f, -11}},
    {{0.5f, 2.4f, 9}, {-6, 0.6f, 18}},
};

// One row of the yard table. `kind` selects what buildSiteProp makes, and `heading` is in degrees
// about y. Fences are centred on `at`: FenceSouthWest, 20 long at x = -15 and turned 90, runs from
// x = -25 to -5, its twin from 5 to 25, which leaves 10 units open for the gate.
struct Placed {
  const char* kind;
  const char* name;
  Vec3 at;
  float heading;
  SitePropParams params;
};

// Sets the size alone; the other fields keep the defaults of SitePropParams.
SitePropParams sized(Vec3 size) {
  SitePropParams p;
  p.size = size;
  return p;
}
// Writes all four fields even when only a style is given, so styled("open") passes a zero size,
// count and spacing in place of the struct's own defaults.
SitePropParams styled(const char* style, Vec3 size = {0, 0, 0}, int count = 0, float spacing = 0) {
  SitePropParams p;
  p.style = style;
  p.size = size;
  p.count = count;
  p.spacing = spacing;
  return p;
}
SitePropParams row(int count, float spacing) {
  SitePropParams p;
  p.count = count;
  p.spacing = spacing;
  return p;
}
SitePropParams coloured(Color c) {
  SitePropParams p;
  p.color = c;
  return p;
}
SitePropParams signText(const char* text) {
  SitePropParams p;
  p.text = text;
  return p;
}
// Goes through styled, so count and spacing are zero here too. The three piles each have their own
// seed.
SitePropParams seeded(const char* style, Vec3 size, unsigned seed) {
  SitePropParams p = styled(style, size);
  p.seed = seed;
  return p;
}

}  // namespace

// Sets the first pose at start, before any key is pressed.
void SiteViews::onStart() { apply(); }

void SiteViews::onUpdate() {
  if (!input::getKeyDown("c")) return;
  // Wraps from the last pose to the first: with seven views, 6 + 1 gives 0. The bound comes from
  // the array, so adding a view needs no change here.
  view_ = (view_ + 1) % int(std::size(kViews));
  apply();
}

// The position is set before lookAt, because the direction to the target depends on where the
// camera stands.
void SiteViews::apply() {
  transform().setPosition(kViews[view_].from);
  transform().lookAt(kViews[view_].at);
}

void buildSiteScene(Scene&) {
  siteGround(200);
  sun({50, -30, 0});

  // The yard: x -25..25, z -20..30, its gate on the road at z = -20.
  const Placed props[] = {
      {"road", "Road", {0, 0, -17.5f}, 0, sized({7, 0, 55})},
      {"gravel_lane", "Lane", {-12.75f, 0, 0}, 90, sized({4, 0, 18.5f})},
      {"fence", "FenceWest", {-25, 0, 5}, 0, sized({0, 0, 50})},
      {"fence", "FenceEast", {25, 0, 5}, 0, sized({0, 0, 50})},
      {"fence", "FenceNorth", {0, 0, 30}, 90, styled("hoarding", {0, 0, 50})},
      {"fence", "FenceSouthWest", {-15, 0, -20}, 90, sized({0, 0, 20})},
      {"fence", "FenceSouthEast", {15, 0, -20}, 90, sized({0, 0, 20})},
      {"barrier", "GateBarrierWest", {-4.4f, 0, -22}, 0, {}},
      {"barrier", "GateBarrierEast", {4.4f, 0, -22}, 0, {}},
      {"cone", "ConesRoadside", {4.3f, 0, -3}, 0, row(6, 2)},
      {"cone", "ConesLane", {-6, 0, 2.6f}, 90, row(3, 1.5f)},
      {"jersey_barrier", "JerseyRow", {-6, 0, 18}, 0, row(4, 0)},
      {"arrow", "ArrowIn", {1.75f, 0, -12}, 0, {}},
      {"arrow", "ArrowOut", {-1.75f, 0, -12}, 180, {}},
      {"arrow", "ArrowTurn", {-1.75f, 0, -4}, 0, styled("left", {2.2f, 0, 4})},
      {"bay", "Bay1", {7.6f, 0, -16}, 90, {}},
      {"bay", "Bay2", {7.6f, 0, -12.5f}, 90, {}},
      {"bay", "Bay3", {7.6f, 0, -9}, 90, styled("open")},
      {"hut", "SiteOffice", {14, 0, -12.5f}, 180, {}},
      {"hut", "Canteen", {17.2f, 0, -12.5f}, 180, coloured(Color::rgb(214, 200, 150))},
      {"sign", "OfficeSign", {11.4f, 0, -7.4f}, -90, signText("Site office\nVisitors report here")},
      {"sign", "GateSign", {-6.5f, 0, -23}, 180, signText("Hard hats must be worn")},
      {"container", "ContainerRed", {8.5f, 0, 0}, 0, {}},
      {"container", "ContainerBlue", {11.3f, 0, 0}, 0, coloured(Color::rgb(36, 84, 150))},
      {"container", "ContainerGreen", {14.1f, 0, 1}, 0, coloured(Color::rgb(46, 110, 70))},
      {"building_frame", "Frame", {14, 0, 20}, 0, {}},
      {"building_frame", "SteelFrame", {-14, 0, 40}, 0, styled("steel", {16, 18, 10}, 5)},
      {"pile", "SandPile", {-10, 0, 8}, 0, seeded("sand", {7, 2.6f, 6}, 1)},
      {"pile", "GravelPile", {-18, 0, 8}, 20, seeded("gravel", {6, 2.2f, 5.5f}, 2)},
      {"pile", "DirtPile", {-19, 0, -7}, 0, seeded("dirt", {8, 3, 7}, 3)},
      {"pallet_stack", "PalletsEmpty", {-7, 0, -8}, 0, {}},
      {"pallet_stack", "PalletsBricks", {-8.2f, 0, -8}, 0, styled("bricks", {}, 2)},
      {"pallet_stack", "PalletsBlocks", {-9.4f, 0, -8}, 0, styled("blocks", {}, 1)},
      {"pallet_stack", "PalletsSacks", {-10.6f, 0, -8}, 0, styled("sacks", {}, 1)},
      {"pipe_stack", "PipesConcrete", {-9, 0, -14}, 90, styled("concrete", {1.0f, 0, 3}, 3)},
      {"pipe_stack", "PipesSteel", {-15, 0, -14}, 0, styled("steel", {0.35f, 0, 6}, 4)},
      {"pipe_stack", "PipesPlastic", {-19.5f, 0, -15}, 0, styled("plastic", {0.25f, 0, 5}, 5)},
      {"lamp_post", "LampsEast", {4.6f, 0, -6}, 0, row(2, 16)},
      {"lamp_post", "LampWest", {-4.6f, 0, 12}, 180, {}},
      {"tree", "TreesSouth", {-15, 0, -27}, 90, row(3, 6)},
      {"tree", "Conifers", {-31, 0, 0}, 0, styled("conifer", {0, 7, 0}, 4, 7)},
      {"tree", "TreesEast", {31, 0, 5}, 0, row(4, 8)},
  };
  // A row that can't be built is logged and skipped, so one bad kind or style doesn't cost the
  // rest of the yard.
  for (const Placed& p : props) {
    std::string error;
    GameObject* o = buildSiteProp(p.kind, p.name, nullptr, p.params, &error);
    if (!o) {
      log::error(error);
      continue;
    }
    // Props are built without a parent and placed afterwards, so the table's numbers are world
    // coordinates and each prop turns about its own origin.
    o->transform().setPositionAndRotation(p.at, math::euler(0, p.heading, 0));
  }

  // Parked: its cab and rear cameras stay off.
  GameObject* excavator = buildExcavatorModel("Model_Excavator", {-11, 0, 2.5f}, -60);
  // Searches only under the excavator, so the scene's main camera, made further down, isn't
  // touched.
  for (Camera* c : excavator->getComponentsInChildren<Camera>(true)) c->setEnabled(false);
  // Same position and heading as Bay2, so the truck stands in the middle bay; move the two
  // together.
  buildDumpTruckModel({7.6f, 0, -12.5f}, 90);

  GameObject* cam = GameObject::create("Main Camera");
  cam->setTag("MainCamera");
  cam->addComponent<Camera>()->fieldOfView = 55;
  // SiteViews moves the object it is attached to, so it has to be on the camera's own object.
  cam->addComponent<SiteViews>();
}

}  // namespace content
