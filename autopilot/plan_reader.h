#pragma once
// Reads one autopilot entry of a level file with checks: every fault throws a
// PlanError whose message names the file and the JSON pointer of the value,
// for example "content/levels/L3.json: /autopilot/L3/cruise_kmh: needs a
// number from 1 to 60, got "fast"".
#include <initializer_list>
#include <nlohmann/json.hpp>
#include <stdexcept>
#include <string>
#include <string_view>
#include <vector>

#include "engine/core/math.h"

namespace autopilot {

struct PlanError : std::runtime_error {
  using std::runtime_error::runtime_error;
};

class PlanReader {
 public:
  PlanReader(const nlohmann::json& node, std::string file, std::string pointer);

  const std::string& file() const { return file_; }
  const std::string& pointer() const { return pointer_; }
  const nlohmann::json& node() const { return node_; }

  // The "kind" string.
  std::string kind() const;
  // Refuses fields outside `allowed` (typos would otherwise be ignored quietly).
  void onlyFields(std::initializer_list<std::string_view> allowed) const;
  void onlyFields(const std::vector<std::string_view>& allowed) const;
  // A number within lo..hi; `fallback` when the field is absent.
  float number(std::string_view field, float fallback, float lo, float hi) const;
  // A non-empty array of [x, z] pairs.
  std::vector<yw::Vec2> points(std::string_view field) const;
  // A boolean; `fallback` when the field is absent.
  bool flag(std::string_view field, bool fallback) const;
  // A non-empty string; `fallback` when the field is absent.
  std::string text(std::string_view field, std::string fallback) const;
  // The object in `field`, read with the same file and a longer pointer.
  PlanReader child(std::string_view field) const;
  // The objects of the array in `field` (non-empty).
  std::vector<PlanReader> children(std::string_view field) const;

  [[noreturn]] void fail(std::string_view pointerTail, const std::string& what) const;

 private:
  const nlohmann::json& node_;
  std::string file_, pointer_;
};

}  // namespace autopilot
