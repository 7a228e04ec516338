#include "game/core/MissionHost.h"

#include "engine/scene/game_object.h"
#include "game/core/SceneRefs.h"
#include "packages/vehicles/chase_camera.h"

namespace yw {

MissionHost::Construction* MissionHost::Construction::current = nullptr;
MissionHost::Excavator* MissionHost::Excavator::current = nullptr;

MissionHost::Construction::~Construction() {
  if (current == this) current = nullptr;
}

MissionHost::Excavator::~Excavator() {
  if (current == this) current = nullptr;
}

MissionHost::Construction* MissionHost::construction(const Component& who, std::string_view component,
                                                     std::string_view step) {
  return refSet(Construction::current, who, component, "YardworksGamePlay.gm_Instance", step) ? Construction::current
                                                                                              : nullptr;
}

MissionHost::Excavator* MissionHost::excavator(const Component& who, std::string_view component,
                                               std::string_view step) {
  return refSet(Excavator::current, who, component, "YardworksExcavatorManager.exInstance", step) ? Excavator::current
                                                                                                  : nullptr;
}

void MissionHost::constructionMissionComplete(const Component& who, std::string_view component) {
  if (Construction* gm = construction(who, component, "MissionComplete")) gm->MissionComplete();
}

void MissionHost::excavatorMissionComplete(const Component& who, std::string_view component) {
  if (Excavator* ex = excavator(who, component, "MissionComplete")) ex->MissionComplete();
}

void MissionHost::showMainCamera(const Component& who, std::string_view component, bool on) {
  const std::string_view step = on ? "showing cam_Main" : "hiding cam_Main";
  Construction* gm = construction(who, component, step);
  if (gm && refSet(gm->cam_Main, who, component, "YardworksGamePlay.cam_Main", step))
    gm->cam_Main->gameObject().setActive(on);
}

}  // namespace yw
