/*
 * Finds the JSON file that serves a level and copies the autopilot entry out of it. load gets a
 * path from findFile, parses that file, then checks it from the top object inwards. The first
 * check that fails writes its message to *error, which must point to a string, and ends the load
 * with nothing.
 */
#include "autopilot/level_plan.h"

#include <algorithm>
#include <filesystem>
#include <fstream>
#include <sstream>

namespace autopilot {

namespace fs = std::filesystem;

namespace {

std::optional<nlohmann::json> readJson(const std::string& file, std::string* error) {
  std::ifstream in(file);
  if (!in) {
    *error = file + ": cannot read the file";
    return std::nullopt;
  }
  std::stringstream text;
  text << in.rdbuf();
  try {
    return nlohmann::json::parse(text.str());
  } catch (const nlohmann::json::exception& e) {  // a syntax fault, or a number no double holds
    *error = file + ": not valid JSON: " + e.what();
    return std::nullopt;
  }
}

bool listsLevel(const nlohmann::json& doc, const std::string& id) {
  const auto it = doc.find("levels");
  if (it == doc.end() || !it->is_array()) return false;
  return std::any_of(it->begin(), it->end(), [&](const nlohmann::json& v) { return v.is_string() && v == id; });
}

// The file that serves `id`: its own, else a shared one that lists it (in name
// order, so the choice does not depend on the directory's order).
std::string findFile(const std::string& dir, const std::string& id, std::string* error) {
  const std::string own = dir + "/" + id + ".json";
  // A level's own file wins by existing: if it turns out to be broken, load reports that and does
  // not fall back to a shared file.
  if (fs::exists(own)) return own;
  std::error_code ec;
  std::vector<std::string> files;
  // A directory that cannot be opened sets ec and gives an empty loop, so ec is tested after it.
  for (const auto& e : fs::directory_iterator(dir, ec))
    if (e.path().extension() == ".json") files.push_back(e.path().string());
  if (ec) {
    *error = dir + ": cannot list the level files: " + ec.message();
    return {};
  }
  std::sort(files.begin(), files.end());
  for (const std::string& f : files) {
    std::string ignored;
    // A file that does not parse is passed over and its message dropped, so one bad file does not
    // block levels served by others.
    if (auto doc = readJson(f, &ignored); doc && listsLevel(*doc, id)) return f;
  }
  *error = own + ": no level file for " + id + " (and no file in " + dir + " lists it under \"levels\")";
  return {};
}

}  // namespace

std::optional<LevelPlan> LevelPlan::load(const LevelId& id, const std::string& dir, std::string* error) {
  const std::string name = id.text();
  LevelPlan plan;
  plan.file_ = findFile(dir, name, error);
  if (plan.file_.empty()) return std::nullopt;
  auto doc = readJson(plan.file_, error);
  if (!doc) return std::nullopt;
  if (!doc->is_object()) {
    *error = plan.file_ + ": needs a JSON object at the top";
    return std::nullopt;
  }
  const auto ap = doc->find("autopilot");
  if (ap == doc->end()) {
    *error = plan.file_ + ": /autopilot: missing (the autopilot's route for " + name + ")";
    return std::nullopt;
  }
  if (!ap->is_object()) {
    *error = plan.file_ + ": /autopilot: needs an object, got " + ap->dump();
    return std::nullopt;
  }
  // Tested before the lookup by name, so a "kind" here makes the whole object the entry for
  // whichever level was asked: in a shared file L7 and L12 then get the same route. An object of
  // entries by level must therefore have no key "kind".
  if (ap->contains("kind")) {
    plan.pointer_ = "/autopilot";
    plan.entry_ = *ap;
    return plan;
  }
  const auto entry = ap->find(name);
  if (entry == ap->end()) {
    *error = plan.file_ + ": /autopilot/" + name + ": missing (the file's autopilot has no entry for " + name + ")";
    return std::nullopt;
  }
  plan.pointer_ = "/autopilot/" + name;
  plan.entry_ = *entry;
  return plan;
}

}  // namespace autopilot
