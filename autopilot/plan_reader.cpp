/*
 * Reads typed, checked fields from one JSON object of a level's entry and turns a fault into a
 * PlanError that names the file and the place. number, flag and text return their fallback when
 * the field is absent, while kind, points, child and children demand it. child and children make
 * further readers whose pointer is longer, so nested faults are located the same way.
 */
#include "autopilot/plan_reader.h"

#include <cmath>
#include <sstream>

namespace autopilot {

namespace {

// Keeps messages short: a dump over 40 characters becomes its first 37 and three dots.
std::string shown(const nlohmann::json& v) {
  std::string s = v.dump();
  return s.size() > 40 ? s.substr(0, 37) + "..." : s;
}

// A stream prints 20 as "20", where std::to_string would give "20.000000".
std::string formatNumber(float v) {
  std::ostringstream out;
  out << v;
  return out.str();
}

}  // namespace

PlanReader::PlanReader(const nlohmann::json& node, std::string file, std::string pointer)
    : node_(node), file_(std::move(file)), pointer_(std::move(pointer)) {
  // Done once here so the getters can look up fields without testing the node again. It runs after
  // the members are set, because fail uses file_ and pointer_.
  if (!node_.is_object()) fail("", "needs an object, got " + shown(node_));
}

// Never returns, and the getters rely on that: after a failed check they go on to use the value.
// The tail is empty for a fault of the object itself; with pointer "/autopilot/L3" and tail
// "/boom" the text reads "FILE: /autopilot/L3/boom: what".
void PlanReader::fail(std::string_view tail, const std::string& what) const {
  throw PlanError(file_ + ": " + pointer_ + std::string(tail) + ": " + what);
}

std::string PlanReader::kind() const {
  const auto it = node_.find("kind");
  if (it == node_.end()) fail("", "missing field \"kind\"");
  if (!it->is_string()) fail("/kind", "needs a string, got " + shown(*it));
  return it->get<std::string>();
}

void PlanReader::onlyFields(std::initializer_list<std::string_view> allowed) const {
  // The explicit vector selects the other overload; passing the list on as it is would call this
  // one again.
  onlyFields(std::vector<std::string_view>(allowed));
}

void PlanReader::onlyFields(const std::vector<std::string_view>& allowed) const {
  for (const auto& [key, value] : node_.items()) {
    bool known = false;
    for (std::string_view a : allowed) known = known || key == a;
    if (known) continue;
    std::string list;
    for (std::string_view a : allowed) list += (list.empty() ? "" : ", ") + std::string(a);
    // Stops at the first unknown field, so a file with two of them shows the second only once the
    // first is gone.
    fail("/" + key, "unknown field (known: " + list + ")");
  }
}

float PlanReader::number(std::string_view field, float fallback, float lo, float hi) const {
  const auto it = node_.find(field);
  // The fallback is returned as given, without a test against lo and hi.
  if (it == node_.end()) return fallback;
  const std::string range = "needs a number from " + formatNumber(lo) + " to " + formatNumber(hi);
  if (!it->is_number()) fail("/" + std::string(field), range + ", got " + shown(*it));
  const double v = it->get<double>();
  // Both bounds are allowed values. The test is made on the double, before it is narrowed to
  // float.
  if (!std::isfinite(v) || v < lo || v > hi) fail("/" + std::string(field), range + ", got " + shown(*it));
  return float(v);
}

std::vector<yw::Vec2> PlanReader::points(std::string_view field) const {
  const std::string at = "/" + std::string(field);
  const auto it = node_.find(field);
  if (it == node_.end()) fail("", "missing field \"" + std::string(field) + "\"");
  if (!it->is_array() || it->empty()) fail(at, "needs a non-empty array of [x, z] points, got " + shown(*it));
  std::vector<yw::Vec2> out;
  for (size_t i = 0; i < it->size(); ++i) {
    const nlohmann::json& p = (*it)[i];
    // The order matters: p[0] and p[1] may be read only once p is known to be an array of two.
    const bool pair = p.is_array() && p.size() == 2 && p[0].is_number() && p[1].is_number();
    if (!pair || !std::isfinite(p[0].get<double>()) || !std::isfinite(p[1].get<double>()))
      fail(at + "/" + std::to_string(i), "needs [x, z] in metres, got " + shown(p));
    out.push_back({p[0].get<float>(), p[1].get<float>()});
  }
  return out;
}

bool PlanReader::flag(std::string_view field, bool fallback) const {
  const auto it = node_.find(field);
  if (it == node_.end()) return fallback;
  if (!it->is_boolean()) fail("/" + std::string(field), "needs true or false, got " + shown(*it));
  return it->get<bool>();
}

std::string PlanReader::text(std::string_view field, std::string fallback) const {
  const auto it = node_.find(field);
  if (it == node_.end()) return fallback;
  // An empty string is a fault, not a request for the fallback; that takes leaving the field out.
  if (!it->is_string() || it->get<std::string>().empty())
    fail("/" + std::string(field), "needs a non-empty string, got " + shown(*it));
  return it->get<std::string>();
}

PlanReader PlanReader::child(std::string_view field) const {
  const auto it = node_.find(field);
  if (it == node_.end()) fail("", "missing field \"" + std::string(field) + "\"");
  // The new reader's constructor checks that the value is an object, so that fault already carries
  // the child's pointer.
  return PlanReader(*it, file_, pointer_ + "/" + std::string(field));
}

std::vector<PlanReader> PlanReader::children(std::string_view field) const {
  const std::string at = "/" + std::string(field);
  const auto it = node_.find(field);
  if (it == node_.end()) fail("", "missing field \"" + std::string(field) + "\"");
  if (!it->is_array() || it->empty()) fail(at, "needs a non-empty array of objects, got " + shown(*it));
  std::vector<PlanReader> out;
  // The index becomes part of the pointer: the second element of "steps" under "/autopilot" is
  // "/autopilot/steps/1". An element that is no object throws from here.
  for (size_t i = 0; i < it->size(); ++i) out.emplace_back((*it)[i], file_, pointer_ + at + "/" + std::to_string(i));
  return out;
}

}  // namespace autopilot
