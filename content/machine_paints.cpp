/*
 * Makes the nine paint materials that a MachinePaints holds and finds the model parts that wear
 * them. The two jobs share no state, so they can run in either order. Parts are looked up by
 * transform path, and a path the model lacks gives a null entry in place of an error, so check
 * each entry before use.
 */
#include "content/machine_paints.h"

#include "content/excavator_model.h"
#include "engine/scene/game_object.h"
#include "game/missions/MachinePaint.h"

using namespace yw;

namespace content {

namespace {
// Takes a null transform as well as a path that is not there; both give null.
GameObject* at(Transform* t, const char* path) {
  Transform* found = t ? t->find(path) : nullptr;
  return found ? &found->gameObject() : nullptr;
}
}  // namespace

void setMachinePaints(MachinePaints& m) {
  const Color excavator[3] = {Color::rgb(242, 176, 22), Color::rgb(200, 40, 30), Color::rgb(40, 90, 190)};
  const Color fork[3] = {Color::rgb(242, 140, 24), Color::rgb(30, 130, 70), Color::rgb(220, 220, 225)};
  const Color truck[3] = {Color::rgb(214, 168, 30), Color::rgb(230, 230, 235), Color::rgb(200, 40, 30)};
  m.excMat1 = paint(excavator[0], "ExcavatorPaint1");
  m.excMat2 = paint(excavator[1], "ExcavatorPaint2");
  m.excMat3 = paint(excavator[2], "ExcavatorPaint3");
  m.forkMat1 = paint(fork[0], "ForkPaint1");
  m.forkMat2 = paint(fork[1], "ForkPaint2");
  m.forkMat3 = paint(fork[2], "ForkPaint3");
  m.truckMat1 = paint(truck[0], "TruckPaint1");
  m.truckMat2 = paint(truck[1], "TruckPaint2");
  m.truckMat3 = paint(truck[2], "TruckPaint3");
}

std::array<GameObject*, 3> forkliftPaintParts(GameObject* forklift) {
  Transform* f = &forklift->transform();
  return {at(f, "Body"), at(f, "Cabin"), at(f, "Mast")};
}

std::array<GameObject*, 9> excavatorPaintParts(GameObject* excavator) {
  Transform* x = &excavator->transform();
  // Each path spells out the whole chain from the model's root, so renaming or re-parenting one
  // armature node turns the entries below it null, with no message.
  return {at(x, "Armature/TurnAxis/Cube"),
          at(x, "Armature/TurnAxis/Vert.009"),
          at(x, "Armature/TurnAxis/Bone.001/BoomAxis/Cube.010"),
          at(x, "Armature/TurnAxis/Bone.001/BoomAxis/Bone.003/ArmAxis/Vert.001"),
          at(x, "Armature/TurnAxis/Bone.001/BoomAxis/Bone.003/ArmAxis/ArmAxis.002/ArmAxis.003/BucketAxis/Vert.002"),
          at(x, "Armature/TurnAxis/BoomBase"),
          at(x, "CarBody"),
          at(x, "TrackLeft/TrackLeftFrame"),
          at(x, "TrackRight/TrackRightFrame")};
}

std::array<GameObject*, 3> dumpTruckPaintParts(GameObject* truck) {
  Transform* t = &truck->transform();
  // The mission scene's truck tips its bed under "BackBody".
  GameObject* bed = at(t, "BedPivot/Bed");
  // The bed directly under the root wins; the "BackBody" path is tried only when that is missing.
  return {at(t, "Cab"), bed ? bed : at(t, "BackBody/BedPivot/Bed"), at(t, "Chassis")};
}

}  // namespace content
