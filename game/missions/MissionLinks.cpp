/*
 * Holds the three published manager links and offers calls and visibility changes that log and
 * skip when something is unset. The mission calls go through one template, which tests the link,
 * then the function entry, then runs it. Both linkSet forms end in the same line builder, so their
 * messages read alike.
 */
#include "game/missions/MissionLinks.h"

#include <string>

#include "engine/core/log.h"
#include "engine/scene/game_object.h"

namespace yw {

// The links start null, so a trigger that fires before its manager has published itself logs a
// line and carries on.
MissionLinks::GamePlay* MissionLinks::gm_Instance = nullptr;
MissionLinks::ExcavatorManager* MissionLinks::exInstance = nullptr;
MissionLinks::InGameUI* MissionLinks::ins = nullptr;

bool linkSet(const void* ref, const Component& who, std::string_view component, std::string_view field,
             std::string_view step) {
  if (ref) return true;
  std::string line(component);
  line += " on " + who.gameObject().name() + ": ";
  line += field;
  line += " is not set; ";
  line += step;
  line += " skipped";
  log::error(line);
  return false;
}

bool linkSet(const std::function<void()>& fn, const Component& who, std::string_view component,
             std::string_view field, std::string_view step) {
  // An empty function is passed on as null, and the address of a set one serves just as a non-null
  // mark. The pointer argument selects the const void* overload, so this does not call itself.
  return linkSet(fn ? &fn : nullptr, who, component, field, step);
}

void showLinked(GameObject* obj, bool on, const Component& who, std::string_view component, std::string_view field) {
  if (linkSet(obj, who, component, field, on ? "showing it" : "hiding it")) obj->setActive(on);
}

namespace {
template <class Link>
void call(Link* link, std::function<void()> Link::*fn, const Component& who, std::string_view component,
          std::string_view instance, std::string_view entry, std::string_view step) {
  // The order matters: link->*fn reads through link, so the && must stop at a null link first. At
  // most one line is logged, naming either the instance or the entry.
  if (linkSet(link, who, component, instance, step) && linkSet(link->*fn, who, component, entry, step))
    (link->*fn)();
}
}  // namespace

void MissionLinks::gamePlayMissionComplete(const Component& who, std::string_view component) {
  call(gm_Instance, &MissionLinks::GamePlay::MissionComplete, who, component, "YardworksGamePlay.gm_Instance",
       "YardworksGamePlay.MissionComplete", "MissionComplete");
}

void MissionLinks::excavatorMissionComplete(const Component& who, std::string_view component) {
  call(exInstance, &MissionLinks::ExcavatorManager::MissionComplete, who, component, "YardworksExcavatorManager.exInstance",
       "YardworksExcavatorManager.MissionComplete", "MissionComplete");
}

void MissionLinks::excavatorSetControlLevel15(const Component& who, std::string_view component) {
  call(exInstance, &MissionLinks::ExcavatorManager::SetControlLevel15, who, component,
       "YardworksExcavatorManager.exInstance", "YardworksExcavatorManager.SetControlLevel15", "SetControlLevel15");
}

}  // namespace yw
