/*
 * Turns the running engine into one JSON document and writes it to a file. Walker goes depth first
 * through the active scene and then the persistent one, filling the object entries, the visible
 * panels and a map from object to path. Both walks must be done before the player's vehicle is
 * written, since it is named by looking it up in that map. The camera, level timer and progress
 * keys are then added from their own sources.
 */
#include "app/state_dump.h"

#include <algorithm>
#include <cmath>
#include <cstdlib>
#include <fstream>
#include <map>
#include <memory>
#include <nlohmann/json.hpp>

#include "autopilot/scene_watch.h"
#include "engine/core/settings_store.h"
#include "engine/physics/rigidbody.h"
#include "engine/scene/engine.h"
#include "engine/scene/game_object.h"
#include "engine/scene/scene.h"
#include "engine/ui/canvas.h"
#include "engine/ui/image.h"
#include "game/core/ProgressKeys.h"
#include "packages/vehicles/chase_camera.h"
#include "packages/vehicles/vehicle_controller.h"
#include "packages/vehicles/vehicle_scene_manager.h"

namespace app {

namespace {

using nlohmann::json;

double rounded(double v) {
  // Rounds to four decimals: 1.23456 becomes 12346 / 1e4 = 1.2346. A tiny negative such as
  // -0.00003 rounds to -0, which compares equal to 0 and is replaced by plain 0.
  const double r = std::round(v * 1e4) / 1e4;
  return r == 0 ? 0.0 : r;  // no "-0"
}

json vec(const yw::Vec3& v) { return json::array({rounded(v.x), rounded(v.y), rounded(v.z)}); }

struct Walker {
  std::map<const yw::GameObject*, std::string> paths;
  json objects = json::object();
  json panels = json::array();

  void children(const std::vector<yw::GameObject*>& list, const std::string& prefix) {
    // Counted afresh for each sibling list, so the numbers restart under each parent. Destroyed
    // objects are skipped before counting and take no number: of three siblings named "Cone" with
    // the first destroyed, the others become "Cone" and "Cone[2]".
    std::map<std::string, int> seen;
    for (yw::GameObject* o : list) {
      if (o->destroyed()) continue;
      const int n = ++seen[o->name()];
      const std::string path = prefix + o->name() + (n > 1 ? "[" + std::to_string(n) + "]" : "");
      visit(*o, path);
    }
  }

  void visit(yw::GameObject& o, const std::string& path) {
    paths[&o] = path;
    json entry;
    entry["active_self"] = o.activeSelf();
    entry["active"] = o.activeInHierarchy();
    entry["tag"] = o.tag();
    entry["position"] = vec(o.transform().position());
    entry["euler"] = vec(o.transform().eulerAngles());
    json comps = json::array();
    for (const auto& c : o.components()) {
      if (c->destroyed()) continue;
      json k;
      k["kind"] = yw::kindName(*c);
      k["enabled"] = c->enabled();
      if (const auto* body = dynamic_cast<const yw::Rigidbody*>(c.get())) {
        k["kinematic"] = body->isKinematic();
        k["constraints"] = body->constraints();
      }
      if (const auto* v = dynamic_cast<const yw::VehicleController*>(c.get())) k["player"] = v->isPlayerVehicle();
      comps.push_back(std::move(k));
    }
    entry["components"] = std::move(comps);
    objects[path] = std::move(entry);

    const bool underCanvasRoot = o.transform().parent() && o.transform().parent()->gameObject().getComponent<yw::Canvas>();
    const std::string& name = o.name();
    // UI objects only: a fence in the world may have a "Panel" too.
    const bool namedPanel = name.size() >= 5 && name.compare(name.size() - 5, 5, "Panel") == 0 &&
                            o.getComponentInParent<yw::Canvas>();
    // A direct child of a canvas counts when it has an Image, whatever its name; deeper objects
    // count only by the "Panel" ending. An object meeting both is listed once.
    if (o.activeInHierarchy() && ((underCanvasRoot && o.getComponent<yw::Image>()) || namedPanel))
      panels.push_back(path);

    std::vector<yw::GameObject*> kids;
    for (yw::Transform* t : o.transform().children()) kids.push_back(&t->gameObject());
    children(kids, path + "/");
  }
};

}  // namespace

std::string sceneStateJson(yw::Engine& engine) {
  Walker w;
  // Objects that survive loads first under their own prefix, so a name in both never collides.
  w.children(engine.activeScene().roots(), "/");
  w.children(engine.persistentScene().roots(), "persistent:/");

  json doc;
  doc["scene"] = engine.activeScene().name();
  doc["objects"] = std::move(w.objects);
  // The walk adds panels in sibling order; sorting keeps that order out of the text.
  std::sort(w.panels.begin(), w.panels.end());
  doc["visible_panels"] = std::move(w.panels);
  doc["time_scale"] = rounded(engine.timeScale());

  // Set to null first, so both keys are present even without a manager, vehicle or camera.
  doc["player_vehicle"] = nullptr;
  doc["chase_camera"] = nullptr;
  if (const yw::VehicleSceneManager* m = yw::VehicleSceneManager::instance()) {
    // The count() test matters: operator[] on a vehicle the walk did not reach would insert an
    // empty path instead of leaving null.
    if (const yw::VehicleController* v = m->activePlayerVehicle(); v && w.paths.count(&v->gameObject()))
      doc["player_vehicle"] = w.paths[&v->gameObject()];
    if (const yw::ChaseCamera* cam = m->chaseCamera)
      doc["chase_camera"] = {{"distance", rounded(cam->distance)},
                             {"height", rounded(cam->height)},
                             {"pitch", rounded(cam->pitchAngle)}};
  }

  const autopilot::SceneWatch::Timer timer = autopilot::SceneWatch::levelTimer();
  doc["level_timer"] = nullptr;
  if (timer.found)
    doc["level_timer"] = {{"limit", timer.limit > 0 ? json(rounded(timer.limit)) : json(nullptr)},
                          {"count", rounded(timer.count)}};

  json keys = json::object();
  yw::SettingsStore& p = yw::prefs();
  for (const yw::ProgressKeys::KeyInfo& k : yw::ProgressKeys::all()) {
    // Null marks an absent key, which keeps it apart from a stored 0 or empty string.
    if (!p.hasKey(k.name))
      keys[k.name] = nullptr;
    else if (k.isString)
      keys[k.name] = p.getString(k.name);
    else
      keys[k.name] = p.getInt(k.name);
  }
  doc["progress_keys"] = std::move(keys);
  return doc.dump(2) + "\n";
}

bool writeSceneState(yw::Engine& engine, const std::string& file, std::string* error) {
  // Built before the file is opened, because opening truncates what was there.
  const std::string text = sceneStateJson(engine);
  std::ofstream out(file, std::ios::binary | std::ios::trunc);
  out << text;
  // Closing flushes buffered text, so a write that fails only at that point still shows in the
  // test below, as does a failed open.
  out.close();
  if (!out) {
    *error = "cannot write " + file;
    return false;
  }
  return true;
}

}  // namespace app
