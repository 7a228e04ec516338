/*
 * Reads each machine's stored paint index and hands the chosen material to the mesh renderers of
 * its parts. The paint method runs the same routine three times, once per machine, with that
 * machine's key, materials and field names, so an unset material for one machine does not keep the
 * others from being painted.
 */
#include "game/missions/MachinePaint.h"

#include <string>

#include "engine/core/log.h"
#include "engine/core/settings_store.h"
#include "engine/render/material.h"
#include "engine/render/mesh.h"
#include "engine/scene/game_object.h"
#include "game/core/ProgressKeys.h"
#include "game/core/SceneRefs.h"

namespace yw {

void paintByKey(const Component& who, const char* component, const PaintChoice& choice,
                std::span<const PaintPart> parts) {
  const int paint = prefs().getInt(choice.key);
  if (paint < 0 || paint > 2) return;  // not a paint: the parts keep what they wear
  // The range check above makes the index valid for both three-entry arrays; a stored 2 takes the
  // third material and the third field name.
  const std::shared_ptr<Material>& mat = *choice.materials[paint];
  if (!refSet(mat.get(), who, component, choice.materialFields[paint], std::string("painting by ") + choice.key))
    return;
  for (const PaintPart& part : parts) {
    if (!refSet(part.object, who, component, part.field, "painting it")) continue;
    auto* renderer = part.object->getComponent<MeshRenderer>();
    if (!renderer) {
      log::error(std::string(component) + " on " + who.gameObject().name() + ": " + part.field + " (" +
                 part.object->name() + ") has no MeshRenderer; painting it skipped");
      continue;
    }
    renderer->material = mat;
  }
}

void MachinePaints::paint(const Component& who, const char* component, std::span<const PaintPart> fork,
                          std::span<const PaintPart> exc, std::span<const PaintPart> truck) const {
  namespace K = ProgressKeys;
  // The choice holds addresses of this object's fields, not copies. It is a temporary that lives
  // until the call returns, which is enough because paintByKey keeps no pointer to it.
  paintByKey(who, component, {K::ForkMat, {&forkMat1, &forkMat2, &forkMat3}, {"forkMat1", "forkMat2", "forkMat3"}},
             fork);
  paintByKey(who, component, {K::ExcavatorMat, {&excMat1, &excMat2, &excMat3}, {"excMat1", "excMat2", "excMat3"}},
             exc);
  paintByKey(who, component,
             {K::TruckMat, {&truckMat1, &truckMat2, &truckMat3}, {"truckMat1", "truckMat2", "truckMat3"}}, truck);
}

}  // namespace yw
