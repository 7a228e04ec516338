/*
 * Turns the text of ads.json into an AdsSettings value. load finds and reads the file, then hands
 * the text to parse, which starts from the defaults and overwrites just the keys that hold a
 * usable value. A bad value is logged and skipped on its own, so one mistake does not cost the
 * rest of the file. readFill is shared by the default fill and the per-unit rules, so both accept
 * the same forms.
 */
#include "packages/ads_sdk/ads_settings.h"

#include <filesystem>
#include <fstream>
#include <nlohmann/json.hpp>
#include <sstream>

#include "engine/core/log.h"

namespace yw::ads {
namespace {

using nlohmann::json;

// Writes `out` only on success, so after false the caller still has the rule it had before.
bool readFill(const json& v, FillRule& out) {
  if (v.is_string()) {
    if (v == "fill") return out = FillRule::fill(), true;
    if (v == "no-fill") return out = FillRule::noFill(), true;
    return false;
  }
  if (v.is_object() && v.contains("probability") && v["probability"].is_number()) {
    const double p = v["probability"].get<double>();
    // Both ends are allowed: 0 and 1 pass, 1.2 is refused.
    if (p < 0 || p > 1) return false;
    std::uint32_t seed = 1;
    if (v.contains("seed")) {
      // A seed such as -1 or 7.5 refuses the whole rule instead of falling back to seed 1.
      if (!v["seed"].is_number_unsigned()) return false;
      seed = v["seed"].get<std::uint32_t>();
    }
    out = FillRule::chance(p, seed);
    return true;
  }
  return false;
}

}  // namespace

AdsSettings AdsSettings::load(const std::string& dataDir) {
  const std::filesystem::path path = std::filesystem::path(dataDir) / "ads.json";
  std::error_code ec;
  // The error_code overload does not throw; a path that cannot be checked counts as missing and
  // gives the defaults without a warning.
  if (dataDir.empty() || !std::filesystem::exists(path, ec)) return {};
  std::ifstream in(path);
  if (!in) {
    log::warning("ads: cannot read " + path.string() + "; using the default ad network settings");
    return {};
  }
  std::stringstream text;
  text << in.rdbuf();
  return parse(text.str(), path.string());
}

AdsSettings AdsSettings::parse(const std::string& text, const std::string& source) {
  AdsSettings s;
  // With exceptions turned off, malformed text comes back as a discarded value, which the next
  // check catches.
  json root = json::parse(text, nullptr, false);
  if (root.is_discarded() || !root.is_object()) {
    log::warning("ads: " + source + " is not a JSON object; using the default ad network settings");
    return s;
  }
  auto bad = [&](const std::string& what) { log::warning("ads: " + source + ": " + what + " ignored"); };

  if (root.contains("latency_ms")) {
    if (root["latency_ms"].is_number_integer() && root["latency_ms"].get<int>() >= 0)
      s.network.latencyMs = root["latency_ms"].get<int>();
    else
      bad("\"latency_ms\" (not a non-negative integer)");
  }
  // An absent key is silent and keeps the default; a present key of another type keeps it too, but
  // is logged.
  auto readBool = [&](const char* key, bool& out) {
    if (!root.contains(key)) return;
    if (root[key].is_boolean())
      out = root[key].get<bool>();
    else
      bad(std::string("\"") + key + "\" (not true or false)");
  };
  readBool("auto_close", s.network.autoClose);
  readBool("deliver_each_frame", s.network.deliverEachFrame);
  if (root.contains("default_fill") && !readFill(root["default_fill"], s.network.defaultFill))
    bad("\"default_fill\" (expected \"fill\", \"no-fill\" or {\"probability\", \"seed\"})");
  if (root.contains("units")) {
    if (!root["units"].is_object()) {
      bad("\"units\" (not an object)");
    } else {
      // Each unit stands alone: a bad rule is logged and that unit then falls under the default
      // fill.
      for (auto& [unit, v] : root["units"].items()) {
        FillRule rule;
        if (readFill(v, rule))
          s.network.units[unit] = rule;
        else
          bad("unit \"" + unit + "\" (expected \"fill\", \"no-fill\" or {\"probability\", \"seed\"})");
      }
    }
  }
  if (root.contains("adapters")) {
    if (!root["adapters"].is_array()) {
      bad("\"adapters\" (not an array)");
    } else {
      // The file's list replaces the built-in one rather than adding to it, so an empty array
      // leaves no adapters, and the SDK's own adapter stays only if it is listed.
      s.network.adapters.clear();
      for (auto& a : root["adapters"]) {
        if (!a.is_object() || !a.contains("class") || !a["class"].is_string()) {
          bad("adapter entry without a \"class\" string");
          continue;
        }
        AdapterEntry e;
        e.className = a["class"].get<std::string>();
        if (a.contains("ready") && !a["ready"].is_boolean()) bad("adapter \"" + e.className + "\" \"ready\" (not true or false)");
        // Only a literal false gives NotReady. An entry with "ready": "no" is logged above and
        // still becomes Ready.
        e.state = a.contains("ready") && a["ready"] == false ? AdapterState::NotReady : AdapterState::Ready;
        if (a.contains("description") && a["description"].is_string()) e.description = a["description"].get<std::string>();
        s.network.adapters.push_back(std::move(e));
      }
    }
  }
  if (root.contains("unit_ids")) {
    if (!root["unit_ids"].is_object()) {
      bad("\"unit_ids\" (not an object)");
    } else {
      // A set appears in unitIds once it has at least one string id; an empty set leaves no entry.
      for (auto& [set, fields] : root["unit_ids"].items()) {
        if (!fields.is_object()) {
          bad("unit id set \"" + set + "\" (not an object)");
          continue;
        }
        for (auto& [field, id] : fields.items()) {
          if (id.is_string())
            s.unitIds[set][field] = id.get<std::string>();
          else
            bad("unit id \"" + set + "." + field + "\" (not a string)");
        }
      }
    }
  }
  return s;
}

}  // namespace yw::ads
