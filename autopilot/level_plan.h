#pragma once
// The autopilot entry of a level, read from the level files: <dir>/<ID>.json,
// or else the file whose "levels" list names the ID (levels may share a
// yard). In the file, "autopilot" is either the entry itself (it has a
// "kind") or an object of entries by level ID:
//   "autopilot": {"kind": "drive", "waypoints": [[0, 10], [0, 60]]}
//   "autopilot": {"L7": {"kind": "drive", ...}, "L12": {...}}
// Format: docs/autopilot.md.
#include <nlohmann/json.hpp>
#include <optional>
#include <string>

#include "autopilot/level_id.h"

namespace autopilot {

class LevelPlan {
 public:
  // The entry for `id`, or nothing with `error` set to "FILE: /pointer: what".
  static std::optional<LevelPlan> load(const LevelId& id, const std::string& levelsDir, std::string* error);

  const std::string& file() const { return file_; }
  const std::string& pointer() const { return pointer_; }  // of the entry, e.g. "/autopilot/L3"
  const nlohmann::json& entry() const { return entry_; }

 private:
  std::string file_, pointer_;
  nlohmann::json entry_;
};

}  // namespace autopilot
